#pragma once

#include "drums/DrumBank.h"
#include "model/EventStore.h"
#include "model/SongTiming.h"

namespace sonvel {

inline constexpr int DRUM_CHANNEL = 9;  // channel index of the drum channel (channel 10)
inline constexpr int MAX_SONG_PATTERN_LENGTH = SONG_PATTERN_SIZE - 1;

// The pattern number of a song-pattern character: '0'-'9' are 0-9, 'A'-'V' are 10-31; -1 for
// any other character, which names no pattern and is skipped wherever the song pattern is read.
int patternNumberOf(char c);
// The character of pattern n (0-31).
char patternCharOf(int n);

// Replaces playBuffer with the pattern song of songPattern: each pattern's hits as channel-10
// note-ons at its measure's steps (the song's timing sets the grid), then a note-off of key 32
// at the last millisecond of the last measure (time -1 when the song pattern is empty), so that
// playback lasts to the measure's end. Events beyond the appending limit of playBuffer are
// dropped. UI thread only; never while the player reads playBuffer.
void buildPatternSong(EventStore& store, const DrumBank& bank, const SongTiming& timing);

// The Drum Edit dialog's OK: the song's drum-channel events are replaced by the pattern song.
// When the result would not fit, returns false and leaves the song as it was (the caller shows
// songFullMessage).
bool writePatternsIntoSong(EventStore& store, const DrumBank& bank, const SongTiming& timing);

// After a file is read: the bank and songPattern are rebuilt from the drum channel's note-ons,
// one character per measure change, identical measures sharing one pattern (pattern '0' once
// the bank is full). A measure is stored when an event of a later measure is read, so the
// measure of the song's last event is not. songPattern keeps at most 127 characters: measures
// after that still fill free bank patterns but add no character.
void derivePatternsFromSong(DrumBank& bank, const SongTiming& timing, const EventStore& store);

}  // namespace sonvel
