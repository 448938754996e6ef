/*
 * Tests the batch transforms on fixture songs: grid alignment, transpose and volume over the whole
 * song, reading and writing a per-step volume pattern, random velocity lowering, pitch-wheel
 * detune and runs of step notes. Randomize and Detune draw from a RandomState that each test
 * constructs fresh, so their results are fixed numbers. Each transform's effect on the song, the
 * selection and the clipboard is compared as hex event text. The last test shows that a run too
 * large for the store writes no events and draws no numbers.
 */
#include <gtest/gtest.h>

#include "edit/Clipboard.h"
#include "edit/EditFixture.h"
#include "edit/Transforms.h"

namespace sonvel {
namespace {

using test::EditFixture;
using test::fill;

// The generator is never seeded, so Randomize and Detune give the same song in every run and
// a script's result can be compared; the sequence is that of the linear congruential rule
// next = next * 1103515245 + 12345 from 1.
TEST(TransformsTest, RandomGeneratorDrawsTheSameSequenceInEveryRun) {
  // A default RandomState starts at next == 1, the value that RunsThatWouldNotFitChangeNothing
  // checks is left untouched.
  RandomState random;
  const int32_t expected[] = {16838, 5758, 10113, 17515, 31051};
  for (int32_t draw : expected) EXPECT_EQ(drawRandom(random), draw);
}

TEST(TransformsTest, AlignToBeatSnapsToTheGridFromTheSelectionStart) {
  EditFixture f(
      "1074:90 3C 40, 1075:90 3E 40, 1080:90 40 40, 1090:80 40 00, 1100:B0 07 64, "
      "1200:80 3C 00, 1200:80 3E 00",
      1000, 2000);
  selectInRectangle(f.store, f.selection);
  // Grid points fall at 1000, 1100 and 1200, counted from the selection start. An offset of
  // exactly half the 100 ms step, as with 1075, rounds forward.
  alignToGrid(f.store, f.selection, f.timing.msPerStep);
  // 1074 goes back to 1000, 1075 forward to 1100; the 1080-1090 note becomes 1100-1100 with
  // its end still after its note-on. The clipboard's unstable sort puts the two ends at
  // 200 in the order it gives them.
  EXPECT_EQ(f.song(),
            "1000:90 3C 40, 1100:B0 07 64, 1100:90 3E 40, 1100:90 40 40, 1100:80 40 00, "
            "1200:80 3E 00, 1200:80 3C 00");
  EXPECT_EQ(findNoteEnd(f.store, 3), 4);
  // The clipboard keeps the notes' times from before aligning, taken relative to the selection
  // start 1000, and it leaves out the controller event.
  EXPECT_EQ(f.clipboard(),
            "74:90 3C 40, 75:90 3E 40, 80:90 40 40, 90:80 40 00, 200:80 3E 00, 200:80 3C 00");
  EXPECT_TRUE(f.store.selectedNotes.empty());
}

TEST(TransformsTest, ModifyTransposeAndVolumeKeepTimesAndSelectAll) {
  EditFixture t("5000:90 3C 50, 5400:80 3C 00, 5500:90 3E 64, 5600:80 3E 00", 4000, 6000);
  selectInRectangle(t.store, t.selection);
  // Adds 3 semitones to every note, so 3C becomes 3F and 3E becomes 41, while all times stay as
  // they were.
  modifyTranspose(t.store, t.selection, t.timing, 2, 3);
  EXPECT_EQ(t.song(), "5000:90 3F 50, 5400:80 3F 00, 5500:90 41 64, 5600:80 41 00");
  EXPECT_EQ(t.selection.selectionStart, 0);
  // 6400 is two 3200 ms measures of 32 steps, the first measure boundary after the last event at
  // 5600.
  EXPECT_EQ(t.selection.selectionEnd, 6400);
  // The clipboard holds the song as it was before the transpose.
  EXPECT_EQ(t.clipboard(), "5000:90 3C 50, 5400:80 3C 00, 5500:90 3E 64, 5600:80 3E 00");
  EXPECT_TRUE(t.store.selectedNotes.empty());

  EditFixture v("5000:90 3C 50, 5400:80 3C 00, 5500:90 3E 64, 5600:80 3E 00", 4000, 6000);
  selectInRectangle(v.store, v.selection);
  modifyVolume(v.store, v.selection, v.timing, 2, 15);
  // Velocity 80 (50 hex) rises to 120 (78 hex). 100 (64 hex), raised by the same 40, stops at 127
  // (7F).
  EXPECT_EQ(v.song(), "5000:90 3C 78, 5400:80 3C 00, 5500:90 3E 7F, 5600:80 3E 00");
}

struct PatternCase {
  const char* name;
  int32_t stepsPerMeasure;
  const char* expected;
};

class VolumePatternTest : public ::testing::TestWithParam<PatternCase> {};

// Steps of 100 ms from 1000: step 0 holds a note end, then 70, then 48; step 2 only another
// channel; steps 5, 24 and 31 one note each.
constexpr const char* PATTERN_SONG =
    "1000:90 3C 00, 1050:90 3E 46, 1060:90 40 30, 1200:91 3C 50, 1500:90 3C 20, "
    "3400:90 3C 20, 4100:90 3C 20";

TEST_P(VolumePatternTest, WritesTheFirstSoundingNoteOnOfEachStepOfOneMeasure) {
  const PatternCase& c = GetParam();
  EditFixture f(PATTERN_SONG, 1000, 1000);
  f.timing.stepsPerMeasure = c.stepsPerMeasure;
  StepPattern pattern;
  // Filling with 0 first lets the expected read show that every slot is written.
  pattern.fill(0);
  // The read is the same for all three measure lengths. Step 0 reads 70 (46 hex): the velocity-0
  // note-on at 1000 is a note end, and the 48 after the 70 is not first. Steps holding nothing, or
  // only the other channel's note, read 1.
  readStepPattern(f.store, f.selection, f.timing, pattern);
  StepPattern expectedRead;
  expectedRead.fill(1);
  expectedRead[0] = 70;
  expectedRead[5] = expectedRead[24] = expectedRead[31] = 32;
  EXPECT_EQ(pattern, expectedRead);

  pattern.fill(100);
  // Writing 100 (64 hex) changes only those first note-ons. The 48 at 1060 and the other channel's
  // note keep their velocities, and steps past stepsPerMeasure or past the 32nd slot are left
  // alone.
  applyStepPattern(f.store, f.selection, f.timing, pattern);
  EXPECT_EQ(f.song(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumePatternTest,
    ::testing::Values(PatternCase{"FourBeats", 32,
                                  "1000:90 3C 00, 1050:90 3E 64, 1060:90 40 30, 1200:91 3C 50, "
                                  "1500:90 3C 64, 3400:90 3C 64, 4100:90 3C 64"},
                      PatternCase{"ThreeBeatsLeavesSteps24To31", 24,
                                  "1000:90 3C 00, 1050:90 3E 64, 1060:90 40 30, 1200:91 3C 50, "
                                  "1500:90 3C 64, 3400:90 3C 20, 4100:90 3C 20"},
                      PatternCase{"LongMeasureStopsAtTheLastSlider", 40,
                                  "1000:90 3C 00, 1050:90 3E 64, 1060:90 40 30, 1200:91 3C 50, "
                                  "1500:90 3C 64, 3400:90 3C 64, 4100:90 3C 64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformsTest, RandomizeLowersSoundingVelocitiesByDrawsDownTo1) {
  EditFixture f(
      "0:90 3C 64, 10:90 3E 0A, 20:90 40 00, 30:91 3C 64, 40:90 41 64, 50:90 43 14, "
      "60:90 45 02, 1000:90 3C 64",
      0, 1000);
  const std::string before = f.song();
  RandomState random;
  // Each selected sounding note-on loses one draw: 100 - 16 = 84 (54 hex), 20 - 17 = 3, and 2 - 30
  // stops at 1. The lowerings equal the generator values of the first test divided by 1024; for
  // example, 16838 gives 16 and 31051 gives 30.
  randomizeVelocities(f.store, f.selection, random);
  // Draws 16, 5, 9, 17, 30 in order; the note end, the other channel and the note at the range
  // end take none.
  EXPECT_EQ(f.song(),
            "0:90 3C 54, 10:90 3E 05, 20:90 40 00, 30:91 3C 64, 40:90 41 5B, 50:90 43 03, "
            "60:90 45 01, 1000:90 3C 64");
  // The selection ends up holding the five note-ons that were lowered.
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{0, 1, 4, 5, 6}));
}

TEST(TransformsTest, RandomizeNeverLowersByMoreThan31) {
  EditFixture f("", 0, 1000000, 0, PITCH_AXIS_WIDTH, 4096);
  for (int32_t i = 0; i < 4000; ++i) {
    // Writes 4000 note-ons of velocity 100 directly, in ascending time and within the 4096-event
    // capacity, so that many draws are taken.
    f.store.songEvents[f.store.songEvents.count++] = {i, packMessage(0x90, 60, 100)};
  }
  RandomState random;
  randomizeVelocities(f.store, f.selection, random);
  for (const TimedMessage& e : f.store.songEvents) {
    EXPECT_GE(data2Of(e.message), 100 - 31);
    EXPECT_LE(data2Of(e.message), 100);
  }
}

TEST(TransformsTest, DetuneWritesAWheelStepEvery250Ms) {
  EditFixture f("0:90 3C 40", 0, 1000);
  f.selection.currentChannel = 2;
  RandomState random;
  // currentChannel 2 puts the wheel events on status E2, the third channel. One is written at each
  // of 0, 250, 500 and 750, none at the range end 1000, and the one at 0 sorts before the note-on.
  ASSERT_TRUE(detune(f.store, f.selection, random));
  EXPECT_EQ(f.song(), "0:E2 00 05, 0:90 3C 40, 250:E2 00 01, 500:E2 00 03, 750:E2 00 05");
}

TEST(TransformsTest, StepNotesFillTheRangeBackToBack) {
  EditFixture f("", 1000, 1250, 420);
  // With a 100 ms step, the range 1000 to 1250 takes notes at 1000, 1100 and 1200; the last runs
  // to 1300, past the range end. Each end sorts before the next note-on at the same time.
  ASSERT_TRUE(insertStepNotes(f.store, f.selection, f.timing.msPerStep));
  EXPECT_EQ(f.song(),
            "1000:90 3C 60, 1100:80 3C 00, 1100:90 3C 60, 1200:80 3C 00, 1200:90 3C 60, "
            "1300:80 3C 00");

  EditFixture edge("", 0, 100, PITCH_AXIS_WIDTH);  // the right edge of the view gives key 128
  ASSERT_TRUE(insertStepNotes(edge.store, edge.selection, 100));
  EXPECT_EQ(edge.song(), "0:90 7F 60, 100:80 7F 00");
}

TEST(TransformsTest, RunsThatWouldNotFitChangeNothing) {
  EditFixture f("0:90 3C 40", 0, 1000000);
  RandomState random;
  // A million ms at one note per 100 ms, or one wheel step per 250 ms, needs more events than the
  // fixture's store holds, so both calls return false.
  EXPECT_FALSE(insertStepNotes(f.store, f.selection, 100));
  EXPECT_FALSE(detune(f.store, f.selection, random));
  EXPECT_EQ(f.song(), "0:90 3C 40");
  // next still being 1 shows that detune is refused before it draws any number.
  EXPECT_EQ(random.next, 1u);
}

}  // namespace
}  // namespace sonvel
