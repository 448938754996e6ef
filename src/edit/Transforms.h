#pragma once

// Transforms of notes already in the song (Modify submenu) and Insert > 32nd Notes.
// Note-based commands act on selectedNotes, range-based ones on the events of currentChannel
// with selectionStart <= time < selectionEnd (a reversed range is empty). Operations that can
// be refused because the result would not fit return false and change nothing; the caller then
// shows songFullMessage(store). UI thread only; never while the player reads playBuffer.

#include <array>
#include <cstdint>

#include "model/EventStore.h"
#include "model/Selection.h"
#include "model/SongTiming.h"

namespace sonvel {

// One velocity (1-127) per grid step of the Volume Pattern dialog; the caller keeps it while the
// dialog is open.
using StepPattern = std::array<uint8_t, 32>;

// The never-seeded pseudo-random generator of Randomize and Detune: every run draws the same
// sequence. The caller keeps one for the whole run.
struct RandomState {
  uint32_t next = 1;
};

// The next draw, 0..32767.
int32_t drawRandom(RandomState& random);

// Align to Beat: cuts the selected notes, snaps every time to the grid of gridMs lines from
// selectionStart (snapToGrid) and merges them back unchanged in channel. Afterwards
// selectedNotes is empty and the clipboard holds the notes as they were.
void alignToGrid(EventStore& store, const Selection& selection, int32_t gridMs);

// Modify > Transpose and Volume: Select All (patternLength = length of the drum song pattern),
// then the selected notes are cut and pasted back at their own times with keys moved by
// semitones (limited to 0..127) or velocities scaled by tenths / 10 (at most 127; a sounding
// note-on keeps at least 1).
void modifyTranspose(EventStore& store, Selection& selection, const SongTiming& timing,
                     int32_t patternLength, int semitones);
void modifyVolume(EventStore& store, Selection& selection, const SongTiming& timing,
                  int32_t patternLength, int tenths);

// Volume Pattern: reads for each of the 32 steps from selectionStart the velocity of the step's
// first sounding note-on of currentChannel, 1 where there is none.
void readStepPattern(const EventStore& store, const Selection& selection, const SongTiming& timing,
                     StepPattern& pattern);
// Writes pattern[i] (limited to 1..127) as the velocity of the first sounding note-on of step i
// for the steps of one measure (at most the 32 of the pattern).
void applyStepPattern(EventStore& store, const Selection& selection, const SongTiming& timing,
                      const StepPattern& pattern);

// Randomize: lowers the velocity of every sounding note-on of currentChannel in the range by a draw
// of 0..31, to no less than 1; rebuilds selectedNotes.
void randomizeVelocities(EventStore& store, const Selection& selection, RandomState& random);

// Detune: a pitch-wheel message with a random coarse value 0..9 every 250 ms of the range.
bool detune(EventStore& store, const Selection& selection, RandomState& random);

// Insert > 32nd Notes: back-to-back notes of one grid step (gridMs) at the key of the
// selection's left edge (limited to 127), velocity 96, filling the range.
bool insertStepNotes(EventStore& store, const Selection& selection, int32_t gridMs);

}  // namespace sonvel
