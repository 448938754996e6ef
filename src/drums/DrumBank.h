#pragma once

#include <bit>
#include <cstdint>

#include "model/SongTiming.h"

namespace sonvel {

inline constexpr int DRUM_STEPS = 32;        // steps per pattern grid
inline constexpr int DRUM_INSTRUMENTS = 61;  // instrument k plays note 27 + k
inline constexpr int DRUM_PATTERNS = 32;     // patterns '0'-'9', 'A'-'V'
inline constexpr int SONG_PATTERN_SIZE = 128;

// One one-measure drum pattern. Its memory image is a record of the drum pattern file.
struct DrumPattern {
  int16_t stepCount;                           // steps shown by the dialog
  uint8_t grid[DRUM_STEPS][DRUM_INSTRUMENTS];  // velocity per step and instrument, 0 = none
  uint8_t stepReserve[DRUM_STEPS];             // stored in the file, never read
  int16_t stepTime;                            // ms per step shown by the dialog
};

// The bank of 32 patterns and the song pattern. Its memory image is the whole .vdr file.
struct DrumBank {
  char versionTag[4];  // "1.00" at start; a loaded file brings its own
  DrumPattern drumPatterns[DRUM_PATTERNS];
  char songPattern[SONG_PATTERN_SIZE];  // NUL-terminated pattern characters, at most 127
};

static_assert(sizeof(DrumPattern) == 1988, "a pattern record of the drum file is 1988 bytes");
static_assert(sizeof(DrumBank) == 4 + 32 * 1988 + 128, "the drum file image is 63748 bytes");
static_assert(std::endian::native == std::endian::little, "the drum file image is little-endian");

// Start-up values: versionTag "1.00", every pattern empty with stepCount = stepsPerMeasure and
// stepTime = msPerStep, an empty song pattern.
void initDrumBank(DrumBank& bank, const SongTiming& timing);
// New and Clear All: empties songPattern and every pattern (grid, stepReserve), sets stepCount
// to stepsPerMeasure and stepTime to msPerStep. versionTag stays.
void clearDrumBank(DrumBank& bank, const SongTiming& timing);
// Tempo change: every pattern's stepTime becomes stepTime (ms per step).
void setPatternStepTimes(DrumBank& bank, int16_t stepTime);

}  // namespace sonvel
