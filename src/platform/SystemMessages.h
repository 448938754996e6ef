#pragma once

namespace sonvel {

// Unless SONVEL_DEBUG is set, the sound and MIDI systems keep their own console messages to
// themselves: ALSA's and JACK's lines about the cards and servers they probe and do not find,
// and the MIDI port library's, which otherwise fill the console at every start on a machine
// without a sound card. What the user needs to know is shown in the window. Once, at start-up.
void quietSystemMessages();

}  // namespace sonvel
