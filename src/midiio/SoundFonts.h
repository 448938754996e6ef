#pragma once

#include <string>

namespace sonvel {

// The General MIDI sound font the built-in synthesizer and audio export use when none was
// chosen: the best one installed, or an empty string when there is none.
std::string findGmSoundFont();

}  // namespace sonvel
