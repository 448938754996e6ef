/*
 * Tests the numeric dialog that several commands share. valueDialogSetup gives each kind's
 * caption, slider range, start position and start label from the song timing. scrolledPosition
 * turns a scroll-bar request into a new position or none, and valueLabel shows a position as the
 * value the user reads. The file also tests changeTempo, which rescales event times to a new step
 * length, and changeBeatsPerMeasure, which sets the measure grid.
 */
#include <gtest/gtest.h>

#include <limits>

#include "edit/ValueDialog.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

struct KindCase {
  ValueKind kind;
  const char* caption;
  int32_t minimum, maximum, start;
  const char* startLabel;
};

class ValueDialogKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ValueDialogKinds, OpensWithTheKindsCaptionRangeStartAndLabel) {
  const KindCase& c = GetParam();
  SongTiming timing;  // msPerStep 100, beatsPerMeasure 4
  const ValueDialogSetup setup = valueDialogSetup(c.kind, timing);
  EXPECT_EQ(setup.title, "Paste Special");
  EXPECT_EQ(setup.caption, c.caption);
  // Transpose positions 0 to 48 show -24 to +24, and volume positions 0 to 20 show -10 to +10, so
  // they start at 24 and 10 with label "0". Tempo and Beats start at the song's msPerStep and
  // beatsPerMeasure.
  EXPECT_EQ(setup.minimum, c.minimum);
  EXPECT_EQ(setup.maximum, c.maximum);
  EXPECT_EQ(setup.start, c.start);
  EXPECT_EQ(setup.startLabel, c.startLabel);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, ValueDialogKinds,
    ::testing::Values(KindCase{ValueKind::Tempo, "Tempo", 25, 200, 100, "100"},
                      KindCase{ValueKind::ModifyTranspose, "Transpose", 0, 48, 24, "0"},
                      KindCase{ValueKind::PasteTranspose, "Transpose", 0, 48, 24, "0"},
                      KindCase{ValueKind::ModifyVolume, "Volume", 0, 20, 10, "0"},
                      KindCase{ValueKind::PasteVolume, "Volume", 0, 20, 10, "0"},
                      KindCase{ValueKind::Beats, "Beats", 3, 4, 4, "4"},
                      KindCase{ValueKind::Modulation, "Modulation", 0, 127, 0, "0"},
                      KindCase{ValueKind::Slide, "Slide Beats", 1, 32, 1, "1"},
                      KindCase{ValueKind::Pan, "Pan Left/Right", 0, 127, 64, "64"}));

TEST(ValueDialog, TempoAndBeatsOpenAtTheSongsValuesEvenOutsideTheRange) {
  SongTiming timing;
  timing.msPerStep = 12;  // 96 ticks per quarter and no tempo event
  timing.beatsPerMeasure = 3;
  // Tempo opens at msPerStep 12 even though its range is 25 to 200.
  EXPECT_EQ(valueDialogSetup(ValueKind::Tempo, timing).start, 12);
  EXPECT_EQ(valueDialogSetup(ValueKind::Tempo, timing).startLabel, "12");
  EXPECT_EQ(valueDialogSetup(ValueKind::Beats, timing).start, 3);
}

struct ScrollCase {
  ValueKind kind;
  int32_t position;
  ValueBarRequest request;
  int32_t thumb;
  std::optional<int32_t> expected;
  const char* label;  // label of the new position; unused when nothing moves
};

class ValueDialogBar : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ValueDialogBar, MovesTheBarAndLabelsIt) {
  const ScrollCase& c = GetParam();
  // SongTiming{} gives msPerStep 100 and beatsPerMeasure 4.
  const ValueDialogSetup setup = valueDialogSetup(c.kind, SongTiming{});
  const std::optional<int32_t> next = scrolledPosition(setup, c.position, c.request, c.thumb);
  EXPECT_EQ(next, c.expected);
  if (next) {
    EXPECT_EQ(valueLabel(c.kind, *next), c.label);
  }
}

// A line request moves one position. Left stops at the minimum; right at the maximum wraps to the
// minimum (200 to 25, 48 to 0). Thumb requests take the thumb value, while page, ToLeft and
// EndScroll give no new position. A position outside the range is brought to the nearer bound on a
// line move. Labels use the setup's offsets, so volume position 17 reads "7".
INSTANTIATE_TEST_SUITE_P(
    Rules, ValueDialogBar,
    ::testing::Values(
        ScrollCase{ValueKind::Tempo, 100, ValueBarRequest::LineLeft, 0, 99, "99"},
        ScrollCase{ValueKind::Tempo, 25, ValueBarRequest::LineLeft, 0, 25, "25"},
        ScrollCase{ValueKind::Tempo, 199, ValueBarRequest::LineRight, 0, 200, "200"},
        ScrollCase{ValueKind::Tempo, 200, ValueBarRequest::LineRight, 0, 25, "25"},
        ScrollCase{ValueKind::PasteTranspose, 48, ValueBarRequest::LineRight, 0, 0, "-24"},
        ScrollCase{ValueKind::ModifyVolume, 3, ValueBarRequest::ThumbTrack, 17, 17, "7"},
        ScrollCase{ValueKind::Pan, 64, ValueBarRequest::ThumbPosition, 127, 127, "127"},
        ScrollCase{ValueKind::Tempo, 100, ValueBarRequest::PageLeft, 0, std::nullopt, ""},
        ScrollCase{ValueKind::Tempo, 100, ValueBarRequest::PageRight, 0, std::nullopt, ""},
        ScrollCase{ValueKind::Tempo, 100, ValueBarRequest::ToLeft, 0, std::nullopt, ""},
        ScrollCase{ValueKind::Tempo, 100, ValueBarRequest::EndScroll, 0, std::nullopt, ""},
        // A Tempo dialog opened at msPerStep 12 or 1200 (from a file) gets back into its
        // range as soon as the bar moves, so OK never hands changeTempo 13 or 1199.
        ScrollCase{ValueKind::Tempo, 12, ValueBarRequest::LineRight, 0, 25, "25"},
        ScrollCase{ValueKind::Tempo, 12, ValueBarRequest::LineLeft, 0, 25, "25"},
        ScrollCase{ValueKind::Tempo, 1200, ValueBarRequest::LineLeft, 0, 200, "200"}));

TEST(ChangeTempo, HalvingRoundsHalvesUpAndKeepsLyricsAndOrder) {
  EventStore store(64);
  SongTiming timing;
  test::fill(store.songEvents, "0:90 3C 40, 3:80 3C 00, 1001:B0 07 64, 1001:90 3E 40");
  store.lyricList.append(1001)->setText("la");

  // Halving the step from 100 to 50 scales each time by 50/100, with halves rounded up. 3 becomes
  // 2, 1001 becomes 501, and events at equal times keep their order.
  changeTempo(store, timing, 50);

  EXPECT_EQ(test::dump(store.songEvents), "0:90 3C 40, 2:80 3C 00, 501:B0 07 64, 501:90 3E 40");
  EXPECT_EQ(timing.msPerStep, 50);
  // A beat is eight steps (8 × 50 = 400) and a measure 32 steps (32 × 50 = 1600).
  EXPECT_EQ(timing.msPerBeat, 400);
  EXPECT_EQ(timing.measureLength(), 1600);
  // Lyrics are not rescaled: this one stays at 1001 while the events at 1001 move to 501.
  EXPECT_EQ(store.lyricList.head()->time, 1001);
}

TEST(ChangeTempo, SameValueKeepsTimes) {
  EventStore store(16);
  SongTiming timing;
  test::fill(store.songEvents, "0:90 3C 40, 777:80 3C 00");
  // A ratio of 1 leaves every time, here 777, unchanged.
  changeTempo(store, timing, 100);
  EXPECT_EQ(test::dump(store.songEvents), "0:90 3C 40, 777:80 3C 00");
}

TEST(ChangeTempo, SlowingDownSaturatesInsteadOfOverflowing) {
  EventStore store(16);
  SongTiming timing;
  timing.msPerStep = 25;
  store.songEvents.count = 2;
  store.songEvents[0] = {1000, 0x403C90};
  store.songEvents[1] = {2000000000, 0x3C80};
  // From 25 to 200, every time is multiplied by 8. 1000 becomes 8000, but 2000000000 × 8 does not
  // fit in int32, so it is held at the int32 maximum.
  changeTempo(store, timing, 200);
  EXPECT_EQ(store.songEvents[0].time, 8000);
  EXPECT_EQ(store.songEvents[1].time, std::numeric_limits<int32_t>::max());
}

TEST(ChangeTempo, FromAZeroStepKeepsTheTimes) {
  EventStore store(16);
  SongTiming timing;
  timing.msPerStep = 0;  // a file with fewer than 8 ticks per quarter and no tempo
  test::fill(store.songEvents, "0:90 3C 40, 7:80 3C 00");
  // With an old step of 0 there is no ratio, so the times stay and only the timing takes the new
  // step; msPerBeat 800 is 8 × 100.
  changeTempo(store, timing, 100);
  EXPECT_EQ(test::dump(store.songEvents), "0:90 3C 40, 7:80 3C 00");
  EXPECT_EQ(timing.msPerStep, 100);
  EXPECT_EQ(timing.msPerBeat, 800);
}

TEST(BeatsPerMeasure, ThreeBeatsMakeTwentyFourSteps) {
  SongTiming timing;
  // Eight steps make a beat, so 3 beats give 24 steps, and 24 × 100 ms gives a 2400 ms measure.
  changeBeatsPerMeasure(timing, 3);
  EXPECT_EQ(timing.beatsPerMeasure, 3);
  EXPECT_EQ(timing.stepsPerMeasure, 24);
  EXPECT_EQ(timing.measureLength(), 2400);
}

}  // namespace
}  // namespace sonvel
