#pragma once

#include <array>
#include <cstdint>

namespace sonvel {

// A name row: the name, a terminator and zero bytes to the end of the 25-byte row.
using NameRow = std::array<char, 25>;

inline constexpr int INSTRUMENT_COUNT = 128;
inline constexpr int DRUM_KEY_COUNT = 61;
inline constexpr int32_t FIRST_DRUM_KEY = 27;

// Instrument names by program number (0-127), as the instrument picker shows them.
extern const std::array<NameRow, INSTRUMENT_COUNT> instrumentNames;
// Drum names by row r, naming MIDI key 27 + r (keys 27-87).
extern const std::array<NameRow, DRUM_KEY_COUNT> drumNames;
// The key of each drum row: row r holds 27 + r.
extern const std::array<int32_t, DRUM_KEY_COUNT> drumKeys;

// The drum row of a MIDI key, limited to 0..60.
int drumRowOfKey(int key);

}  // namespace sonvel
