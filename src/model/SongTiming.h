#pragma once

#include <array>
#include <cstdint>

namespace sonvel {

// The musical grid over the millisecond times: a step is a 32nd note, eight steps to a beat.
struct SongTiming {
  int32_t msPerStep = 100;       // ms per grid step (a 32nd note)
  int32_t msPerBeat = 800;       // ms per beat (a quarter note); the metronome period
  int32_t beatsPerMeasure = 4;   // 3 or 4
  int32_t stepsPerMeasure = 32;  // grid steps per measure

  bool operator==(const SongTiming&) const = default;

  int32_t stepOf(int32_t time) const { return time / msPerStep; }
  int32_t timeOfStep(int32_t step) const { return step * msPerStep; }
  int32_t measureLength() const { return stepsPerMeasure * msPerStep; }
  int32_t measureOfStep(int32_t step) const { return step / stepsPerMeasure; }
  int32_t measureStartStep(int32_t step) const {
    return stepsPerMeasure * (step / stepsPerMeasure);
  }
};

// The grid line a time snaps to with a grid of step ms: a time in the last quarter of a cell
// moves forward to the next line, any other back to the start of its cell (74 -> 0, 75 -> 100
// with 100 ms steps). A step of 0 or less leaves the time as it is.
inline int32_t snapToGrid(int32_t time, int32_t step) {
  if (step <= 0) return time;
  const auto shifted = static_cast<int64_t>(static_cast<double>(time) + 0.25 * step);
  return static_cast<int32_t>(step * (shifted / step));
}

// The program of each channel, shown by the instrument picker and written by Save as.
// New and Open leave it as it is.
using ChannelPrograms = std::array<int16_t, 16>;

}  // namespace sonvel
