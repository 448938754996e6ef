#pragma once

// The Midi menu's transport commands, the drum audition, and the start-up and shut-down of the
// MIDI devices, on top of the player, recorder and device set-up of src/midiio.
// UI thread only.

namespace sonvel {

struct AppState;
class UserInterface;

// Start-up (the main window's creation): opens the output and the chosen input port and shows
// the error or the warning; on an input failure switches to the keyboard and checks Echo Midi
// In. Also connects the end of playback to finishPlayback. ui must outlive the devices.
void startUpMidiDevices(AppState& app, UserInterface& ui);
// Shut-down (the main window's destruction): ends playback, then closes the ports.
void shutDownMidiDevices(AppState& app);

// Clears playing and waits until playback has ended: the channels are silenced, the input port
// stopped and a recording kept or discarded before it returns. Nothing happens when idle.
void stopPlaybackNow(AppState& app);

// Play: from the cursor, with the channel programs sent first. Only when devicesReady is set.
void playSong(AppState& app, UserInterface& ui);
// Record: plays from song time 0 and records the input into the current channel.
void recordSong(AppState& app, UserInterface& ui);
// Stop: playback ends (a recording asks whether to keep it), the focus returns to the window.
void stopSong(AppState& app, UserInterface& ui);
// Select Input: the Select Input Device dialog; a new choice closes the old port and opens the
// chosen one as start-up does (with its warning and the keyboard as fallback).
void selectInputDevice(AppState& app, UserInterface& ui);
// The Drum Edit dialog's Audition: plays the pattern song of the song pattern; ignored while
// playing or without devices.
void auditionPatternSong(AppState& app);

// The UI-thread end of playback: the keep-or-discard question of a recording that captured
// something, then recording is cleared and the view repainted.
void finishPlayback(AppState& app, UserInterface& ui);

}  // namespace sonvel
