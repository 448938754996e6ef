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

  int32_t stepOf(int32_t time) const { return time / msPerStep; }
  int32_t timeOfStep(int32_t step) const { return step * msPerStep; }
  int32_t measureLength() const { return stepsPerMeasure * msPerStep; }
  int32_t measureOfStep(int32_t step) const { return step / stepsPerMeasure; }
  int32_t measureStartStep(int32_t step) const {
    return stepsPerMeasure * (step / stepsPerMeasure);
  }
};

// The program of each channel, shown by the instrument picker and written by Save as.
// New and Open leave it as it is.
using ChannelPrograms = std::array<int16_t, 16>;

}  // namespace sonvel
