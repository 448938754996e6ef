#pragma once

// The selection, the clipboard and the commands that move notes through it.
//
// Contents
//   1. selecting notes
//   2. helpers shared by every editing operation (pairing notes with their ends, removal,
//      sorting, room checks, merging at the selection)
//   3. Copy, Cut, Paste, Paste Special, Select All
//
// A note is a sounding note-on (velocity not 0) together with the event that ends it.
// selectedNotes holds positions in songEvents; every operation of src/edit that moves events
// either empties it (Cut and the operations built on it) or rebuilds it from the rectangle, so
// a later note-based command never acts on an event that is not a selected note.
// Operations that can be refused because the result would not fit in the song return false and
// change nothing; the caller shows songFullMessage(store). UI thread only; never while the
// player reads playBuffer.

#include <cstdint>
#include <vector>

#include "model/EventStore.h"
#include "model/Selection.h"
#include "model/SongTiming.h"

namespace sonvel {

// 1. Rebuilds selectedNotes: the sounding note-ons of currentChannel with selectionStart <= time
// < selectionEnd and selectionLeft <= 7 x key <= selectionRight, in song order. A reversed
// range selects nothing.
void selectInRectangle(EventStore& store, const Selection& selection);

// 2. Whether position p of songEvents can be acted on as a selected note: inside the song and a
// sounding note-on.
bool isSelectableNote(const EventStore& store, int32_t p);

// The end of each selected note, in the order of selectedNotes (0 where a note has none or its
// position is not a selectable note). An end is claimed once: the notes are paired from the
// last to the first, so when two selected notes of one key overlap the later one takes the
// nearer end and the earlier one the next. Every operation on selected notes uses this pairing.
std::vector<int32_t> selectedNoteEnds(const EventStore& store);

// Compacts songEvents in place, dropping every event whose status byte is 0xFn (the removal
// mark).
void removeMarked(EventStore& store);

// Orders an array by time, in place, with a partition-exchange sort (middle pivot), which may
// change the order of events of equal time. That order is part of what Paste and the transforms
// produce (a copied chord's note ends come back in it, and saved files hold it), so this sort
// must stay this one and not become a stable sort.
void sortByTime(EventArray& array);
// Orders an array by time, in place, keeping the order of events of equal time.
void sortByTimeStable(EventArray& array);

// Moves every message of insertBuffer onto channel (0-15), keeping its kind and data bytes.
void rechannel(EventStore& store, int channel);

// The key the note inserts use: the key at the selection's left edge, limited to 0..127 (the
// right edge of the view gives 128).
int insertKey(const Selection& selection);

// Whether count more events fit in insertBuffer and, merged, in the song.
bool insertFits(const EventStore& store, int64_t count);

// The end of every insert-type edit: orders insertBuffer by time if it is not, moves it onto
// currentChannel, merges it at offset and rebuilds selectedNotes.
// False when the merge is refused; the song is then unchanged.
bool mergeOnCurrentChannel(EventStore& store, const Selection& selection, int32_t offset);

// 3. Copy: the selected notes into the clipboard, times relative to selectionStart, in time
// order with every end before every note-on of the same time, except that a note's end never
// comes before its own note-on: a note of length 0, or one whose end would lie before its
// note-on moved to time 0, keeps its end at the note-on's time, right after it. Note-ons before
// selectionStart get time 0. A note without an end is copied alone. insertBuffer keeps the
// copied note-ons.
void copySelection(EventStore& store, const Selection& selection);
// The same with the ends selectedNoteEnds gave for the current selectedNotes.
void copySelection(EventStore& store, const Selection& selection, const std::vector<int32_t>& ends);

// Removes every selected note (note-on and end) from songEvents and empties selectedNotes.
void deleteSelection(EventStore& store);
void deleteSelection(EventStore& store, const std::vector<int32_t>& ends);

// Cut: copySelection, then deleteSelection.
void cutSelection(EventStore& store, const Selection& selection);
// The same with the ends selectedNoteEnds gave (the notes' times may have changed since).
void cutSelection(EventStore& store, const Selection& selection, const std::vector<int32_t>& ends);

// Paste: the clipboard on currentChannel, its time 0 at selectionStart.
bool pasteClipboard(EventStore& store, const Selection& selection);

// Paste Special > Transpose: keys of notes moved by semitones (-24..24), limited to 0..127.
bool pasteTransposed(EventStore& store, const Selection& selection, int semitones);

// Paste Special > Adjust Volume: velocities x tenths / 10 (tenths 0..20), at most 127. A
// sounding note-on keeps at least velocity 1, so it stays a note (a note-on of velocity 0
// would be a stray end that cuts off a song note of its key); ends stay 0.
bool pasteScaledVelocity(EventStore& store, const Selection& selection, int tenths);

// Paste Special > Repeating: pastes the clipboard at selectionStart and again every period
// while the paste time is before selectionEnd, then moves selectionStart to the next paste
// time. The period is the clipboard's length rounded up to whole measures, at least one
// measure (at least 1 ms when the measure length is 0). The clipboard keeps its notes. Refused as a
// whole when the copies would not fit.
bool pasteRepeating(EventStore& store, Selection& selection, const SongTiming& timing);

// Select All: the time range 0 to patternLength measures (patternLength is the number of
// characters of the drum song pattern). The key range and selectedNotes do not change.
void selectAll(Selection& selection, const SongTiming& timing, int32_t patternLength);

}  // namespace sonvel
