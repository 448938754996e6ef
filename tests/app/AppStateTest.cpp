#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/AppState.h"

namespace sonvel {
namespace {

// The window, sonvel-cli and the tests start from the constructor alone, so it must give the
// drum bank its start-up values: a version tag that a saved bank file carries, and patterns
// whose steps follow the song's timing.
TEST(AppState, StartsWithTheDrumBankOfTheDefaultTiming) {
  const auto app = std::make_unique<AppState>(64);
  EXPECT_EQ(std::memcmp(app->drumBank.versionTag, "1.00", sizeof app->drumBank.versionTag), 0);
  EXPECT_EQ(app->drumBank.songPattern[0], '\0');
  for (const DrumPattern& pattern : app->drumBank.drumPatterns) {
    EXPECT_EQ(pattern.stepCount, app->timing.stepsPerMeasure);
    EXPECT_EQ(pattern.stepTime, app->timing.msPerStep);
  }
  EXPECT_EQ(app->store.songEvents.count, 0);
}

}  // namespace
}  // namespace sonvel
