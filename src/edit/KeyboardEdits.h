#pragma once

// The editing keys of the computer-keyboard input: Up/Down move the selected notes in time,
// with Shift they change their lengths, Left/Right transpose, Insert adds a note or a lone
// note end at the selection. UI thread only; the caller stops playback first, so the work area
// is never rewritten under the player.

#include <cstdint>

#include "model/EventStore.h"
#include "model/Selection.h"

namespace sonvel {

// Up/Down: moves every selected note by deltaMs (times below 0 become 0), then cuts the notes
// and pastes them back in time order at selectionStart on currentChannel and rebuilds
// selectedNotes, so a note pushed out of the range is no longer selected. A note-on moved
// before selectionStart lands on it while its end moves on: at the top of the range Up
// shortens the note, down to length 0 at most. The clipboard then holds the moved notes.
// Nothing happens without selected notes.
void moveSelectedNotes(EventStore& store, const Selection& selection, int32_t deltaMs);

// Shift+Up/Down: moves the end of every selected note by deltaMs; a shortened note keeps at
// least one step (its end is set to deltaMs after the note-on when it would reach the
// note-on). Then cut, paste back and rebuild as moveSelectedNotes.
void resizeSelectedNotes(EventStore& store, const Selection& selection, int32_t deltaMs);

// Left/Right: the key of every selected note and its end moved by semitones (+1 or -1),
// limited to 0..127. In place: no merge, the selection keeps its notes.
void transposeSelectedNotes(EventStore& store, int semitones);

// Insert: a note at the key of the selection's left edge (insertKey), velocity 96, from
// selectionStart to selectionEnd (length 0 for an empty or reversed range), on currentChannel.
bool insertNoteAtSelection(EventStore& store, const Selection& selection);

// Shift+Insert: a lone note end (note-off, velocity 0) of that key at selectionStart; it goes
// before the song's events of that time, so it ends a note of that key sounding there.
bool insertNoteEnd(EventStore& store, const Selection& selection);

}  // namespace sonvel
