#include <gtest/gtest.h>

#include <vector>

#include "edit/Clipboard.h"
#include "edit/Deletions.h"
#include "edit/EditFixture.h"

namespace sonvel {
namespace {

using test::EditFixture;
using test::fill;

// Channel index 2 holds wheel, control, pressure and note events around the range 1000-2000;
// channel index 3 a wheel event inside it.
constexpr const char* KINDS_SONG =
    "999:E2 00 40, 1000:E2 00 41, 1100:92 3C 40, 1200:A2 3C 10, 1300:D2 20 00, "
    "1500:E3 00 42, 1500:B2 07 64, 1999:E2 00 43, 1999:82 3C 00, 2000:E2 00 44";

struct KindCase {
  const char* name;
  int32_t start, end;
  std::vector<uint32_t> kinds;
  const char* expected;
};

class DeleteKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DeleteKindTest, DropsThatKindOfTheChannelInTheRangeOnly) {
  const KindCase& c = GetParam();
  EditFixture f(KINDS_SONG, c.start, c.end);
  f.selection.currentChannel = 2;
  for (uint32_t kind : c.kinds) deleteKindInRange(f.store, f.selection, kind);
  EXPECT_EQ(f.song(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteKindTest,
    ::testing::Values(
        KindCase{"PitchWheel",
                 1000,
                 2000,
                 {0xE0},
                 "999:E2 00 40, 1100:92 3C 40, 1200:A2 3C 10, 1300:D2 20 00, 1500:E3 00 42, "
                 "1500:B2 07 64, 1999:82 3C 00, 2000:E2 00 44"},
        KindCase{"PressureInfo",
                 1000,
                 2000,
                 {0xA0, 0xD0},
                 "999:E2 00 40, 1000:E2 00 41, 1100:92 3C 40, 1500:E3 00 42, 1500:B2 07 64, "
                 "1999:E2 00 43, 1999:82 3C 00, 2000:E2 00 44"},
        KindCase{"ControlAndPatchChanges",
                 1000,
                 2000,
                 {0xB0},
                 "999:E2 00 40, 1000:E2 00 41, 1100:92 3C 40, 1200:A2 3C 10, 1300:D2 20 00, "
                 "1500:E3 00 42, 1999:E2 00 43, 1999:82 3C 00, 2000:E2 00 44"},
        KindCase{"ReversedRangeDropsNothing", 2000, 1000, {0xE0, 0xB0}, KINDS_SONG}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeletionsTest, WholeChannelLeavesNoEventOfTheCurrentChannel) {
  EditFixture f(KINDS_SONG, 1000, 2000);
  f.selection.currentChannel = 2;
  deleteCurrentChannel(f.store, f.selection);
  EXPECT_EQ(f.song(), "1500:E3 00 42");
}

struct MeasureCase {
  const char* name;
  bool insert;
  int32_t start, end;
  const char* expected;
};

class MeasureTest : public ::testing::TestWithParam<MeasureCase> {};

constexpr const char* MEASURE_SONG =
    "3199:90 3C 40, 3200:91 3E 40, 4000:80 3C 00, 6399:B5 07 64, 6400:81 3E 00";

TEST_P(MeasureTest, RemovesOrOpensTimeInEveryChannel) {
  const MeasureCase& c = GetParam();
  EditFixture f(MEASURE_SONG, c.start, c.end);
  c.insert ? insertTimeGap(f.store, f.selection) : deleteTimeRange(f.store, f.selection);
  EXPECT_EQ(f.song(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureTest,
    ::testing::Values(
        MeasureCase{"DeleteMeasure", false, 3200, 6400, "3199:90 3C 40, 3200:81 3E 00"},
        MeasureCase{"InsertMeasure", true, 3200, 6400,
                    "3199:90 3C 40, 6400:91 3E 40, 7200:80 3C 00, 9599:B5 07 64, 9600:81 3E 00"},
        // A reversed range counts as empty: nothing moves out of order.
        MeasureCase{"DeleteReversedChangesNothing", false, 6400, 3200, MEASURE_SONG},
        MeasureCase{"InsertReversedChangesNothing", true, 6400, 3200, MEASURE_SONG}),
    [](const auto& info) { return std::string(info.param.name); });

// More than 2^31 ms lie between a range far before time 0 and a late event: the late note end
// is still after the range, so it moves with its note instead of being dropped.
TEST(DeletionsTest, DeleteMeasureFarBeforeTheSongStartKeepsLateEvents) {
  EditFixture f("5000:90 3C 40, 200000000:80 3C 00", -2000000000, -1999999000);
  deleteTimeRange(f.store, f.selection);
  EXPECT_EQ(f.song(), "4000:90 3C 40, 199999000:80 3C 00");
}

// The rectangle would select only the note at 3300; the selection holds two others, in the
// order it was built.
TEST(DeletionsTest, DeletionsKeepTheSelectedNotesTheyDoNotRemove) {
  EditFixture f(
      "0:90 3C 40, 100:B0 07 64, 3300:90 3E 40, 3400:80 3E 00, 6500:90 40 40, 6600:80 40 00, "
      "6700:81 40 00",
      0, 6400);
  f.store.selectedNotes = {4, 0};
  deleteKindInRange(f.store, f.selection, 0xE0);  // nothing to remove
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{4, 0}));
  deleteKindInRange(f.store, f.selection, 0xB0);
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{3, 0}));
  f.selection.selectionStart = 3200;
  deleteTimeRange(f.store, f.selection);
  EXPECT_EQ(f.song(), "0:90 3C 40, 3300:90 40 40, 3400:80 40 00, 3500:81 40 00");
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{1, 0}));
  f.selection.currentChannel = 1;
  deleteCurrentChannel(f.store, f.selection);
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{1, 0}));
  // A selected note that a deletion removes leaves the selection.
  f.selection.currentChannel = 0;
  f.selection.selectionStart = 0;
  f.selection.selectionEnd = 3200;
  deleteTimeRange(f.store, f.selection);
  EXPECT_EQ(f.song(), "100:90 40 40, 200:80 40 00");
  EXPECT_EQ(f.store.selectedNotes, (std::vector<int32_t>{0}));
  // Insert > Measure moves no event out of its place and selects what the rectangle holds.
  insertTimeGap(f.store, f.selection);
  EXPECT_TRUE(f.store.selectedNotes.empty());
}

}  // namespace
}  // namespace sonvel
