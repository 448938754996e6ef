#pragma once

#include <cstdint>

#include "app/AppState.h"
#include "app/UserInterface.h"

namespace sonvel {

// Note searches on songEvents for one channel; a sounding note-on is status 0x90 + channel with
// a non-zero velocity. Both return a time in ms, 0 meaning none found (so a note at time 0 is
// never found).
//
// The first sounding note-on at or after the first event later than t.
int32_t nextNoteOnTime(const EventStore& store, int channel, int32_t t);
// Walks back from the last event past those not earlier than t, then on down to position 1 and
// returns the first sounding note-on met. Position 0 is never examined, so the song's very
// first event is never found; a song of fewer than two events gives 0.
int32_t previousNoteOnTime(const EventStore& store, int channel, int32_t t);

// The Ctrl+key lyric keys, taken only while the computer keyboard is the input, no recording
// runs and Ctrl is held (the key routing decides that and clears the held keys first).
enum class LyricKey {
  Home,    // the first lyric at or after selectionStart
  Up,      // the lyric before the current one
  Down,    // the lyric after the current one
  Right,   // the lyric on the current channel's next note, a new one if there is none
  Left,    // the same towards the previous note
  Insert,  // a new empty lyric on the first note at or after selectionStart
  Delete,  // removes the current lyric, without a dialog
};

// A Ctrl+key lyric command on store.lyricCursor: stops playback, moves the cursor (or adds or
// removes a lyric), opens the "Edit Lyric" text dialog where the key lands on a lyric, and
// ends with a repaint of the note view. A new lyric stays, empty, when its dialog is cancelled.
void lyricCommand(AppState& app, UserInterface& ui, LyricKey key);

// Edit > Lyric: the Home action without the repaint (the dispatcher requests it).
void editLyricCommand(AppState& app, UserInterface& ui);
// Edit > Track Name: the "Edit Track Name" text dialog on the current channel's name; OK stores
// at most 31 characters, refreshes the channel picker and repaints the window.
void editTrackNameCommand(AppState& app, UserInterface& ui);

}  // namespace sonvel
