/*
 * Tests the generators that insert runs of control and pitch-wheel events on the current channel:
 * controller spans, portamento setup, modulation, pan, volume fades, trills, and pitch slides
 * between selected notes. Each generator merges its run into the song in time order. It returns
 * true when the run fits, including when it adds nothing, and false with the song untouched when
 * the store is too small. The parameterised cases start from a song holding one channel-1 event,
 * which must remain after every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "edit/Clipboard.h"
#include "edit/EditFixture.h"
#include "edit/Inserts.h"

namespace sonvel {
namespace {

using test::EditFixture;
using test::fill;

// A selection range, the generator wrapped to a common signature, and the channel-0 events it
// should add.
struct InsertCase {
  const char* name;
  int32_t start, end;
  std::function<bool(EventStore&, const Selection&)> insert;
  const char* expected;
};

class InsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertTest, MergesTheGeneratedRunOnTheCurrentChannel) {
  const InsertCase& c = GetParam();
  EditFixture f("", c.start, c.end);
  fill(f.store.songEvents, "9000:B1 07 64");  // another channel's event stays
  ASSERT_TRUE(c.insert(f.store, f.selection));
  // An empty expectation leaves only the channel-1 event, with no leading separator.
  EXPECT_EQ(f.song(), std::string(c.expected) + (*c.expected ? ", " : "") + "9000:B1 07 64");
}

// Adapters binding each generator's extra argument so that it fits InsertCase::insert.
bool sustain(EventStore& s, const Selection& sel) {
  return insertControllerSpan(s, sel, CC_SUSTAIN);
}
bool fadeIn(EventStore& s, const Selection& sel) {
  return insertFade(s, sel, FadeDirection::Rising);
}
bool fadeOut(EventStore& s, const Selection& sel) {
  return insertFade(s, sel, FadeDirection::Falling);
}
bool trill(EventStore& s, const Selection& sel) {
  return insertTrill(s, sel, 100);
}

// A controller span sets 127 at the start and 0 at the end, both at the start when the range is
// empty or reversed. Modulation goes to the value and back to 0, pan to the value and back to 64.
// Fades step every 16 ms: rising writes 100 * t / 160 and falling 99 minus that, and both end at
// 100. A trill writes 0x48 then 0x40 in pairs starting every 200 ms below the end, so 0 to 300
// gives two pairs and 0 to 200 one.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertTest,
    ::testing::Values(
        InsertCase{"Sustain", 1000, 3000, sustain, "1000:B0 40 7F, 3000:B0 40 00"},
        InsertCase{"SustainEmptyRange", 1000, 1000, sustain, "1000:B0 40 7F, 1000:B0 40 00"},
        // A range dragged upwards counts as empty: the song stays in time order.
        InsertCase{"SustainReversedRange", 3000, 1000, sustain, "3000:B0 40 7F, 3000:B0 40 00"},
        InsertCase{"Portamento", 500, 900, insertPortamentoSetup,
                   "500:B0 41 7F, 500:B0 05 00, 500:B0 25 01, 500:B0 54 00"},
        InsertCase{
            "Modulation", 0, 50,
            [](EventStore& s, const Selection& sel) { return insertModulation(s, sel, 100); },
            "0:B0 01 64, 50:B0 01 00"},
        InsertCase{"Pan", 0, 50,
                   [](EventStore& s, const Selection& sel) { return insertPan(s, sel, 30); },
                   "0:B0 0A 1E, 50:B0 0A 40"},
        InsertCase{"FadeIn", 0, 160, fadeIn,
                   "0:B0 07 00, 16:B0 07 0A, 32:B0 07 14, 48:B0 07 1E, 64:B0 07 28, "
                   "80:B0 07 32, 96:B0 07 3C, 112:B0 07 46, 128:B0 07 50, 144:B0 07 5A, "
                   "160:B0 07 64"},
        InsertCase{"FadeOut", 0, 160, fadeOut,
                   "0:B0 07 63, 16:B0 07 59, 32:B0 07 4F, 48:B0 07 45, 64:B0 07 3B, "
                   "80:B0 07 31, 96:B0 07 27, 112:B0 07 1D, 128:B0 07 13, 144:B0 07 09, "
                   "160:B0 07 64"},
        InsertCase{"FadeShorterThanOneStep", 0, 10, fadeIn, "0:B0 07 00, 10:B0 07 64"},
        InsertCase{"Trill300", 0, 300, trill,
                   "0:E0 00 48, 100:E0 00 40, 200:E0 00 48, 300:E0 00 40"},
        InsertCase{"Trill200", 0, 200, trill, "0:E0 00 48, 100:E0 00 40"},
        InsertCase{"TrillEmptyRange", 200, 200, trill, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsertsTest, FadeOverAnEmptyRangeInsertsNothing) {
  EditFixture f("0:90 3C 40", 500, 500);
  // An empty range is no failure: the call returns true and adds nothing.
  EXPECT_TRUE(insertFade(f.store, f.selection, FadeDirection::Falling));
  EXPECT_EQ(f.song(), "0:90 3C 40");
}

TEST(InsertsTest, FadeWritesTheVolumeOnlyWhereItChanges) {
  EditFixture f("", 0, 3200, 0, PITCH_AXIS_WIDTH, 128);
  ASSERT_TRUE(insertFade(f.store, f.selection, FadeDirection::Rising));
  // 1/32 per ms: a new value every other 16 ms step.
  const EventArray& song = f.store.songEvents;
  ASSERT_EQ(song.count, 101);
  EXPECT_EQ(test::dump(song).substr(0, 24), "0:B0 07 00, 32:B0 07 01,");
  // Value 99 is reached at 99 * 32 = 3168, and the end event then writes 100.
  EXPECT_EQ(song[99].time, 3168);
  EXPECT_EQ(data2Of(song[99].message), 99);
  EXPECT_EQ(data2Of(song[100].message), 100);
}

TEST(InsertsTest, SlideRampsTheWheelBeforeTheFollowingNote) {
  EditFixture f("1000:90 3C 40, 2000:80 3C 00, 4000:90 3E 40, 4500:80 3E 00", 0, 5000);
  selectInRectangle(f.store, f.selection);
  ASSERT_TRUE(insertSlides(f.store, f.selection, 800));
  // The wheel starts 800 ms before the note at 4000 and rises by one every 100 ms from 0x40 to
  // 0x47, then returns to centre at 4000 just before the note-on.
  EXPECT_EQ(f.song(),
            "1000:90 3C 40, 2000:80 3C 00, 3200:E0 00 40, 3300:E0 00 41, 3400:E0 00 42, "
            "3500:E0 00 43, 3600:E0 00 44, 3700:E0 00 45, 3800:E0 00 46, 3900:E0 00 47, "
            "4000:E0 00 40, 4000:90 3E 40, 4500:80 3E 00");
}

TEST(InsertsTest, SlideOfAWideIntervalStopsAtTheWheelsEnd) {
  EditFixture f("0:90 3C 40, 1000:90 50 40", 0, 5000);
  selectInRectangle(f.store, f.selection);
  ASSERT_TRUE(insertSlides(f.store, f.selection, 80));
  // An 80 ms slide steps every 10 ms and adds 10 each time; 0x7C + 10 would pass the wheel's top,
  // so the last step holds 0x7F.
  EXPECT_EQ(f.song(),
            "0:90 3C 40, 920:E0 00 40, 930:E0 00 4A, 940:E0 00 54, 950:E0 00 5E, "
            "960:E0 00 68, 970:E0 00 72, 980:E0 00 7C, 990:E0 00 7F, 1000:E0 00 40, "
            "1000:90 50 40");
}

TEST(InsertsTest, ASlideLongerThanTheGapIsSqueezedIntoIt) {
  // 800 ms before 1200 would start before the first slide's centre event at 1000.
  EditFixture f("0:90 3C 40, 1000:90 3E 40, 1200:90 3C 40", 0, 5000);
  selectInRectangle(f.store, f.selection);
  ASSERT_TRUE(insertSlides(f.store, f.selection, 800));
  // The first slide fits into 200 to 1000; the second, down to key 60, takes the 200 ms after 1000
  // in 25 ms steps, and both centre events at 1000 are kept.
  EXPECT_EQ(f.song(),
            "0:90 3C 40, 200:E0 00 40, 300:E0 00 41, 400:E0 00 42, 500:E0 00 43, "
            "600:E0 00 44, 700:E0 00 45, 800:E0 00 46, 900:E0 00 47, 1000:E0 00 40, "
            "1000:E0 00 40, 1000:90 3E 40, 1025:E0 00 3F, 1050:E0 00 3E, 1075:E0 00 3D, "
            "1100:E0 00 3C, 1125:E0 00 3B, 1150:E0 00 3A, 1175:E0 00 39, 1200:E0 00 40, "
            "1200:90 3C 40");
}

TEST(InsertsTest, InsertsThatWouldNotFitChangeNothing) {
  EditFixture f("0:90 3C 40", 0, 1000, 0, PITCH_AXIS_WIDTH, 2);
  // Capacity 2 with one song event: each generator needs at least two more slots, so all four fail
  // and the song is unchanged.
  EXPECT_FALSE(insertControllerSpan(f.store, f.selection, CC_SOSTENUTO));
  EXPECT_FALSE(insertPortamentoSetup(f.store, f.selection));
  EXPECT_FALSE(insertFade(f.store, f.selection, FadeDirection::Rising));
  EXPECT_FALSE(insertTrill(f.store, f.selection, 100));
  EXPECT_EQ(f.song(), "0:90 3C 40");
}

}  // namespace
}  // namespace sonvel
