#pragma once

// The MIDI devices as the user chooses them: start-up and shut-down, Select Input, Select
// Output, Sound Font, the remembered choices and what happens when a device goes away.
// UI thread only.

namespace sonvel {

struct AppState;
class UserInterface;

// Start-up (the main window's creation): takes the remembered Metronome and Echo flags, sound
// font, output and input, opens the output and the input port and shows the error or the
// warning; on an input failure switches to the keyboard and checks Echo Midi In. The warning
// that no input device was found is shown once per user; a remembered port that is gone is told
// in the status line instead. Also connects the end of playback to finishPlayback. ui must
// outlive the devices.
void startUpMidiDevices(AppState& app, UserInterface& ui);
// Shut-down (the main window's destruction): ends playback, then closes the ports.
void shutDownMidiDevices(AppState& app);

// Select Input: the Select Input Device dialog; a new choice closes the old port and opens the
// chosen one as start-up does (with its warning and the keyboard as fallback), and is remembered.
void selectInputDevice(AppState& app, UserInterface& ui);
// Select Output: the Select Output dialog; a new choice silences and closes the old output and
// opens the chosen one, which gets the channel programs; it is remembered.
void selectOutputDevice(AppState& app, UserInterface& ui);
// Sound Font: a .sf2 or .sf3 file for the built-in synthesizer, loaded at once (the channel
// programs are sent again, since loading resets them) and remembered.
void chooseSoundFont(AppState& app, UserInterface& ui);

// Checks whether the open output or input has gone (a JACK server stopped, a device unplugged).
// A lost output falls back to the built-in synthesizer, else to none; a lost input to the
// computer keyboard; one message says so. True when something was lost.
bool checkLostDevices(AppState& app, UserInterface& ui);

// Stores the Metronome and Echo Midi In flags as they are now.
void rememberFlags(AppState& app);

}  // namespace sonvel
