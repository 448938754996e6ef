/*
 * Tests the conversion between a bank of step-grid drum patterns and the song's drum-channel
 * events, in both directions. buildPatternSong renders the bank's song pattern into the play
 * buffer, one character per measure naming a pattern. writePatternsIntoSong does the same inside
 * the song, replacing its drum events. derivePatternsFromSong reads drum hits back out of a song
 * into a fresh bank and song pattern. Each test starts from initDrumBank with the default timing
 * of 32 steps of 100 ms per measure, and compares results as event text or as hits strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "drums/DrumPatternSong.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::dump;
using test::fill;

// A pattern's hits as "step:instrument:velocity" items in grid order.
std::string hits(const DrumPattern& pattern) {
  std::string out;
  // Scans step by step, then instrument by instrument, so two hits on one step come out lower
  // instrument first; an empty grid gives an empty string.
  for (int s = 0; s < DRUM_STEPS; ++s)
    for (int k = 0; k < DRUM_INSTRUMENTS; ++k)
      if (pattern.grid[s][k] != 0)
        out += (out.empty() ? "" : " ") + std::to_string(s) + ":" + std::to_string(k) + ":" +
               std::to_string(pattern.grid[s][k]);
  return out;
}

class DrumPatternSongTest : public ::testing::Test {
 protected:
  // The bank is initialised for the default timing; a test that changes timing afterwards passes
  // the new timing to the call under test.
  DrumPatternSongTest() { initDrumBank(bank, timing); }
  void setSongPattern(const char* text) {
    // snprintf keeps the copy within songPattern and terminates it, cutting text that is too long.
    std::snprintf(bank.songPattern, sizeof bank.songPattern, "%s", text);
  }

  // Room for 256 events, enough for every song built here; the capacity tests use their own
  // smaller stores.
  EventStore store{256};
  SongTiming timing;
  DrumBank bank{};
};

TEST_F(DrumPatternSongTest, PatternSongPlaysEachMeasureAndEndsAtTheLastMillisecond) {
  bank.drumPatterns[0].grid[0][9] = 100;  // note 36
  bank.drumPatterns[1].grid[2][60] = 7;   // note 87, listed after the lower note of its step
  bank.drumPatterns[1].grid[2][0] = 5;    // note 27
  setSongPattern("01");
  buildPatternSong(store, bank, timing);
  // Pattern 0 plays at 0 and pattern 1's step 2 at 3200 + 2 * 100 = 3400; the drum note-off closes
  // the song at 2 measures * 3200 - 1 = 6399.
  EXPECT_EQ(dump(store.playBuffer), "0:99 24 64, 3400:99 1B 05, 3400:99 57 07, 6399:89 20 00");
  // The packed message holds status in the low byte, then key, then velocity: 99, 24, 64 read as
  // 0x642499.
  EXPECT_EQ(store.playBuffer[0].message, 0x642499u);

  // Characters that name no pattern are skipped; the song's grid, not the pattern's, counts.
  setSongPattern("0x1");
  timing.msPerStep = 50;
  timing.stepsPerMeasure = 24;
  buildPatternSong(store, bank, timing);
  // 'x' adds no measure, so there are two measures of 24 * 50 = 1200 ms: the hit lands at 1200 + 2
  // * 50 = 1300 and the end at 2400 - 1 = 2399.
  EXPECT_EQ(dump(store.playBuffer), "0:99 24 64, 1300:99 1B 05, 1300:99 57 07, 2399:89 20 00");

  setSongPattern("");
  buildPatternSong(store, bank, timing);
  // With no measures the end lands at 0 - 1 = -1.
  EXPECT_EQ(dump(store.playBuffer), "-1:89 20 00");
}

TEST_F(DrumPatternSongTest, PatternSongStopsTwoEventsShortOfTheArraysCapacity) {
  EventStore small{8};
  for (int s = 0; s < 10; ++s) bank.drumPatterns[0].grid[s][0] = 1;
  setSongPattern("0");
  buildPatternSong(small, bank, timing);
  // Ten hits fit a capacity of 8 only up to six events, the sixth being step 5 at 500 ms, so the
  // end event is not written either.
  EXPECT_EQ(small.playBuffer.count, 6);
  EXPECT_EQ(small.playBuffer[5].time, 500);
}

TEST_F(DrumPatternSongTest, WritingReplacesTheDrumChannel) {
  fill(store.songEvents, "0:99 24 40, 0:90 3C 40, 100:89 24 00, 300:80 3C 00");
  bank.drumPatterns[0].grid[1][9] = 100;
  setSongPattern("0");
  ASSERT_TRUE(writePatternsIntoSong(store, bank, timing));
  // The old drum events at 0 and 100 (status 99 and 89) are gone; the channel-0 notes stay, and
  // the new hit at step 1 (100 ms) and the end at 3199 are merged in time order.
  EXPECT_EQ(dump(store.songEvents), "0:90 3C 40, 100:99 24 64, 300:80 3C 00, 3199:89 20 00");
}

TEST_F(DrumPatternSongTest, AWriteThatWouldNotFitLeavesTheSongWithItsDrums) {
  EventStore small{8};
  const std::string song = "0:99 24 40, 0:90 3C 40, 100:89 24 00, 300:80 3C 00, 400:90 3E 40";
  fill(small.songEvents, song);
  for (int s = 0; s < 5; ++s) bank.drumPatterns[0].grid[s][0] = 1;
  setSongPattern("0");  // five hits and the end: six events beside the three kept ones
  EXPECT_FALSE(writePatternsIntoSong(small, bank, timing));
  // The failed write leaves the song text exactly as it was, old drum events included.
  EXPECT_EQ(dump(small.songEvents), song);
}

// One derivation case: song events in, the expected song pattern, and the hits strings of patterns
// 0 upwards.
struct DeriveCase {
  const char* name;
  const char* song;
  const char* songPattern;
  std::vector<std::string> patterns;  // hits of the bank patterns in use
};

class DeriveTest : public DrumPatternSongTest, public ::testing::WithParamInterface<DeriveCase> {};

// Measures are 3200 ms long (32 steps of 100 ms).
const DeriveCase DERIVE_CASES[] = {
    {"EmptyMeasuresTakeABankPatternLikeAnyOther",
     "0:99 24 64, 3200:90 3C 40, 6400:90 3E 40, 9600:99 26 50, 12800:80 3C 00",
     "0112",
     {"0:9:100", "", "0:11:80"}},
    {"SkippedMeasuresAddNoCharacter",
     "0:99 24 64, 9600:90 3C 40, 12800:80 3C 00",
     "01",
     {"0:9:100", ""}},
    {"KeysOutsideTheTableAreClampedToItsEnds",
     "0:99 14 10, 0:99 5A 20, 3200:80 3C 00",
     "0",
     {"0:0:16 0:60:32"}},
    {"HitsRoundToTheNearestStep",
     "149:99 24 01, 150:99 26 02, 3349:99 24 03, 6400:80 3C 00",
     "01",
     {"1:9:1 2:11:2", "1:9:3"}},
    {"OnlySoundingDrumNoteOnsCount",
     "0:99 24 00, 0:98 24 10, 0:89 24 10, 0:B9 24 10, 3200:80 3C 00",
     "0",
     {""}},
    {"ALaterHitInTheSameCellWins", "0:99 24 10, 20:99 24 20, 3200:80 3C 00", "0", {"0:9:32"}},
    // A tempo change in a file can move an event before its predecessor's measure.
    {"AnEventBeforeItsMeasureLandsOnTheFirstStep",
     "3300:99 24 10, 100:99 26 20, 6400:80 3C 00",
     "01",
     {"", "0:11:32 1:9:16"}},
};

TEST_P(DeriveTest, BuildsBankAndSongPattern) {
  const DeriveCase& c = GetParam();
  fill(store.songEvents, c.song);
  // A measure gets a character only when some event lies at or after its end, and measures holding
  // no event are skipped; e.g. the first case's event at 12800 closes measures 0 to 3, giving four
  // characters. An instrument index is key minus 27, clamped to 0..60.
  derivePatternsFromSong(bank, timing, store);
  EXPECT_STREQ(bank.songPattern, c.songPattern);
  for (size_t n = 0; n < DRUM_PATTERNS; ++n) {
    // Patterns beyond the listed ones must come out empty, which catches stray hits in unused
    // slots.
    const std::string expected = n < c.patterns.size() ? c.patterns[n] : "";
    EXPECT_EQ(hits(bank.drumPatterns[n]), expected) << "pattern " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeriveTest, ::testing::ValuesIn(DERIVE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumPatternSongTest, ARepeatedGrooveSharesOnePatternAndTheLastMeasureNeedsALaterEvent) {
  std::string song;
  for (int m = 0; m < 8; ++m) {
    const int t = m * 3200;
    song += std::to_string(t) + ":99 24 64, " + std::to_string(t + 800) + ":99 26 50, " +
            std::to_string(t + 1600) + ":99 2A 30, ";
  }
  fill(store.songEvents, song);
  derivePatternsFromSong(bank, timing, store);
  // The last event, at 22400 + 1600 = 24000, lies inside the eighth measure, so only seven
  // measures close; the identical measures all reuse pattern 0.
  EXPECT_STREQ(bank.songPattern, "0000000");

  fill(store.songEvents, song + "25600:89 24 00");
  timing.beatsPerMeasure = 4;
  derivePatternsFromSong(bank, timing, store);
  // The event at 25600 closes the eighth measure.
  EXPECT_STREQ(bank.songPattern, "00000000");
  // Hits at 0, 800 and 1600 ms fall on steps 0, 8 and 16; keys 36, 38 and 42 map to instruments 9,
  // 11 and 15.
  EXPECT_EQ(hits(bank.drumPatterns[0]), "0:9:100 8:11:80 16:15:48");
  EXPECT_EQ(hits(bank.drumPatterns[1]), "");
}

TEST_F(DrumPatternSongTest, DerivationResetsTheBankToTheSongsGrid) {
  bank.drumPatterns[5].grid[3][3] = 9;
  bank.drumPatterns[5].stepReserve[3] = 1;
  setSongPattern("5");
  timing.beatsPerMeasure = 3;
  timing.stepsPerMeasure = 24;
  timing.msPerStep = 62;
  fill(store.songEvents, "0:99 24 64");
  derivePatternsFromSong(bank, timing, store);
  // A single event at 0 closes no measure, so the song pattern is empty, yet every pattern is
  // still reset to the new timing, with hits and step reserves cleared.
  EXPECT_STREQ(bank.songPattern, "");
  for (const DrumPattern& pattern : bank.drumPatterns) {
    EXPECT_EQ(pattern.stepCount, 24);
    EXPECT_EQ(pattern.stepTime, 62);
    EXPECT_EQ(hits(pattern), "");
    EXPECT_EQ(pattern.stepReserve[3], 0);
  }
}

TEST_F(DrumPatternSongTest, AFullBankMapsNewPatternsToZeroAndTheSongPatternStopsAt127) {
  std::string song;
  char event[32];
  for (int m = 0; m < 200; ++m) {  // measure m hits instrument m % 40
    std::snprintf(event, sizeof event, "%d:99 %02X 64, ", m * 3200, 27 + m % 40);
    song += event;
  }
  fill(store.songEvents, song);
  derivePatternsFromSong(bank, timing, store);
  const std::string pattern = bank.songPattern;
  // 199 measures close, but the song pattern keeps only 127 characters.
  ASSERT_EQ(pattern.size(), 127u);
  // The first 32 distinct measures fill patterns named 0 to 9, then A to V; measures 32 onwards
  // bring new hits with no free pattern and are written as 0.
  EXPECT_EQ(pattern.substr(0, 34), "0123456789ABCDEFGHIJKLMNOPQRSTUV00");
  // Measure 40 hits instrument 0 again and matches pattern 0; measures 41 and 42 then match
  // patterns 1 and 2.
  EXPECT_EQ(pattern.substr(40, 3), "012");
  EXPECT_EQ(hits(bank.drumPatterns[31]), "0:31:100");
}

TEST_F(DrumPatternSongTest, ASongWithoutWholeMillisecondStepsDerivesAnEmptyBank) {
  timing.msPerStep = 0;  // a file of fewer than 8 ticks per quarter and no tempo
  timing.msPerBeat = 4;
  fill(store.songEvents, "0:99 24 64, 10:89 24 00");
  derivePatternsFromSong(bank, timing, store);
  // Without a whole-millisecond step, derivation yields an empty song pattern and an empty bank
  // even though a drum hit exists.
  EXPECT_STREQ(bank.songPattern, "");
  EXPECT_EQ(hits(bank.drumPatterns[0]), "");
}

}  // namespace
}  // namespace sonvel
