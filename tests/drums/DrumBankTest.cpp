/*
 * Checks that clearing a drum bank empties every pattern to the given song timing, here 24 steps
 * of 50 ms, and empties the song pattern, but keeps the version tag. It also checks that setting
 * step times changes all 32 patterns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "drums/DrumBank.h"

namespace sonvel {
namespace {

TEST(DrumBank, ClearEmptiesEveryPatternToTheSongsGridAndKeepsTheTag) {
  DrumBank bank{};
  initDrumBank(bank, SongTiming{});
  std::memcpy(bank.versionTag, "2.50", 4);
  std::strcpy(bank.songPattern, "0V");
  bank.drumPatterns[31].grid[31][60] = 127;
  bank.drumPatterns[0].stepReserve[0] = 1;

  SongTiming threeFour;
  threeFour.msPerStep = 50;
  threeFour.stepsPerMeasure = 24;
  clearDrumBank(bank, threeFour);
  EXPECT_EQ(std::string(bank.versionTag, 4), "2.50");
  EXPECT_STREQ(bank.songPattern, "");
  DrumPattern empty{};
  empty.stepCount = 24;
  empty.stepTime = 50;
  // memcmp covers every byte of a pattern, so the set grid cell, the step reserve and both counts
  // must all match the empty pattern.
  for (const DrumPattern& pattern : bank.drumPatterns)
    EXPECT_EQ(std::memcmp(&pattern, &empty, sizeof empty), 0);

  setPatternStepTimes(bank, 75);
  for (const DrumPattern& pattern : bank.drumPatterns) EXPECT_EQ(pattern.stepTime, 75);
}

}  // namespace
}  // namespace sonvel
