#pragma once

// The Midi menu's transport commands and the drum audition, on top of the player and recorder of
// src/midiio. UI thread only.

namespace sonvel {

struct AppState;
class UserInterface;

// Clears playing and waits until playback has ended: the channels are silenced, the input port
// stopped and a recording kept or discarded before it returns. Nothing happens when idle.
void stopPlaybackNow(AppState& app);

// Play: from the cursor, with the channel programs sent first. Without an output (devicesReady
// clear, also after a lost device found here) it shows noOutputMessage instead.
void playSong(AppState& app, UserInterface& ui);
// Record: plays from song time 0 and records the input into the current channel.
void recordSong(AppState& app, UserInterface& ui);
// Stop: playback ends (a recording asks whether to keep it), the focus returns to the window.
void stopSong(AppState& app, UserInterface& ui);
// The Drum Edit dialog's Audition: plays the pattern song of the song pattern; ignored while
// playing; without an output it says so, as Play does.
void auditionPatternSong(AppState& app, UserInterface& ui);

// Exit and the main window's close box: stops playback (a recording asks whether to keep it
// first), then settles unsaved changes. True when the window may close.
bool mayCloseSong(AppState& app, UserInterface& ui);

// The UI-thread end of playback: the keep-or-discard question of a recording that captured
// something, then recording is cleared and the view repainted.
void finishPlayback(AppState& app, UserInterface& ui);

}  // namespace sonvel
