/*
 * Fills and resets the drum bank; start-up sets the version tag and then clears, so both share one
 * empty state.
 */
#include "drums/DrumBank.h"

#include <cstring>

namespace sonvel {

void initDrumBank(DrumBank& bank, const SongTiming& timing) {
  // sizeof versionTag is 4, so only the four characters are copied and no terminating NUL.
  std::memcpy(bank.versionTag, "1.00", sizeof bank.versionTag);
  clearDrumBank(bank, timing);
}

void clearDrumBank(DrumBank& bank, const SongTiming& timing) {
  std::memset(bank.songPattern, 0, sizeof bank.songPattern);
  for (DrumPattern& pattern : bank.drumPatterns) {
    std::memset(&pattern, 0, sizeof pattern);
    pattern.stepCount = static_cast<int16_t>(timing.stepsPerMeasure);
    pattern.stepTime = static_cast<int16_t>(timing.msPerStep);
  }
}

void setPatternStepTimes(DrumBank& bank, int16_t stepTime) {
  for (DrumPattern& pattern : bank.drumPatterns) pattern.stepTime = stepTime;
}

}  // namespace sonvel
