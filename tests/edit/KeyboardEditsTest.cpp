/*
 * Tests the keyboard edit commands on small songs written as comma-separated "time:status data1
 * data2" events in hex. The commands cover moving, resizing and transposing the selected notes,
 * and inserting a note or a lone note end at the selection. Each edit test first calls
 * selectInRectangle, so the command acts on the notes inside the fixture's time range. It then
 * compares the song, the selected note indices and, after a move, the clipboard. The cases pin the
 * clamps at the range edges, at one step of length and at keys 0 and 127, and show that an insert
 * that does not fit changes nothing.
 */
#include <gtest/gtest.h>

#include "edit/Clipboard.h"
#include "edit/EditFixture.h"
#include "edit/KeyboardEdits.h"

namespace sonvel {
namespace {

using test::EditFixture;
using test::fill;

TEST(KeyboardEditsTest, DownMovesTheNoteUntilItLeavesTheSelection) {
  EditFixture f("500:B0 07 64, 1000:90 3C 40, 1400:80 3C 00", 0, 3200);
  selectInRectangle(f.store, f.selection);
  // Only the note moves: its note-on goes from 1000 to 1100 and its end from 1400 to 1500. The
  // controller event at 500 stays and keeps index 0, so the selected note-on is index 1.
  moveSelectedNotes(f.store, f.selection, 100);
  EXPECT_EQ(f.song(), "500:B0 07 64, 1100:90 3C 40, 1500:80 3C 00");
  EXPECT_EQ(f.store.selectedNotes, std::vector<int32_t>{1});
  EXPECT_EQ(f.clipboard(), "1100:90 3C 40, 1500:80 3C 00");

  // Starting from 1100, the 21st of these 25 presses reaches 3200. The last four find nothing
  // selected and move nothing.
  for (int press = 0; press < 25; ++press) moveSelectedNotes(f.store, f.selection, 100);
  // The press that brought the note-on to 3200 (the range end) unselected it.
  EXPECT_EQ(f.song(), "500:B0 07 64, 3200:90 3C 40, 3600:80 3C 00");
  EXPECT_TRUE(f.store.selectedNotes.empty());
}

TEST(KeyboardEditsTest, UpAtTheSelectionStartShortensTheNoteDownToLength0) {
  EditFixture f("1000:90 3C 40, 1300:80 3C 00", 1000, 3200);
  selectInRectangle(f.store, f.selection);
  // The note-on already sits at the selection start 1000 and cannot go earlier, so the press
  // shortens the note instead, moving its end from 1300 to 1200.
  moveSelectedNotes(f.store, f.selection, -100);
  EXPECT_EQ(f.song(), "1000:90 3C 40, 1200:80 3C 00");
  for (int press = 0; press < 4; ++press) moveSelectedNotes(f.store, f.selection, -100);
  // The end never passes its own note-on, so the note keeps an end.
  EXPECT_EQ(f.song(), "1000:90 3C 40, 1000:80 3C 00");
  // The end at the same time as its note-on still comes after it in the array, so the pair is
  // still found.
  EXPECT_EQ(findNoteEnd(f.store, 0), 1);
  EXPECT_EQ(f.store.selectedNotes, std::vector<int32_t>{0});
}

struct ResizeCase {
  const char* name;
  const char* song;
  int32_t delta;
  const char* expected;
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// Lengths are in ms with a 100 ms step. 150 - 100 gives 50; a 100 ms note stays 100; a 50 ms note
// grows to 100. A lengthened end at 1250 is re-sorted past the other note-on at 1200.
TEST_P(ResizeTest, ChangesTheEndAndKeepsAtLeastOneStep) {
  const ResizeCase& c = GetParam();
  EditFixture f(c.song, 0, 3200);
  selectInRectangle(f.store, f.selection);
  resizeSelectedNotes(f.store, f.selection, c.delta);
  EXPECT_EQ(f.song(), c.expected);
  EXPECT_EQ(f.store.selectedNotes, std::vector<int32_t>{0});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeTest,
    ::testing::Values(ResizeCase{"Shorten", "1000:90 3C 40, 1150:80 3C 00", -100,
                                 "1000:90 3C 40, 1050:80 3C 00"},
                      ResizeCase{"ShortenStopsAtOneStep", "1000:90 3C 40, 1100:80 3C 00", -100,
                                 "1000:90 3C 40, 1100:80 3C 00"},
                      ResizeCase{"ShortenGrowsAShortNoteToOneStep", "1000:90 3C 40, 1050:80 3C 00",
                                 -100, "1000:90 3C 40, 1100:80 3C 00"},
                      ResizeCase{"Lengthen", "1000:90 3C 40, 1150:80 3C 00, 1200:91 3E 40", 100,
                                 "1000:90 3C 40, 1200:91 3E 40, 1250:80 3C 00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TransposeCase {
  const char* name;
  const char* song;
  int semitones;
  const char* expected;
};

class TransposeKeyTest : public ::testing::TestWithParam<TransposeCase> {};

TEST_P(TransposeKeyTest, MovesTheNoteAndItsEndInPlace) {
  const TransposeCase& c = GetParam();
  EditFixture f(c.song, 0, 3200);
  selectInRectangle(f.store, f.selection);
  // Each case adds or removes one semitone. Keys stay within 0 to 127, and the end moves with its
  // note-on so the two still pair.
  transposeSelectedNotes(f.store, c.semitones);
  EXPECT_EQ(f.song(), c.expected);
  EXPECT_EQ(f.store.selectedNotes, std::vector<int32_t>{0});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransposeKeyTest,
    ::testing::Values(
        TransposeCase{"Right", "0:90 3C 40, 100:80 3C 00", 1, "0:90 3D 40, 100:80 3D 00"},
        TransposeCase{"RightStaysAt127", "0:90 7F 40, 100:80 7F 00", 1, "0:90 7F 40, 100:80 7F 00"},
        TransposeCase{"LeftStaysAt0", "0:90 00 40, 100:80 00 00", -1, "0:90 00 40, 100:80 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InsertNoteCase {
  const char* name;
  int32_t start, end, left;
  bool endOnly;
  const char* expected;
};

class InsertNoteTest : public ::testing::TestWithParam<InsertNoteCase> {};

// The fourth fixture argument picks the key: 420 to 423 give key 60 (3C), 424 gives 61, and
// PITCH_AXIS_WIDTH gives 127. Notes are written with velocity 60 hex. A reversed range starts the
// note at the selection start 900 with length 0. insertNoteEnd writes only the note-off, which
// sorts before the controller at the same time.
TEST_P(InsertNoteTest, InsertsAtTheKeyOfTheLeftEdge) {
  const InsertNoteCase& c = GetParam();
  EditFixture f("500:B0 07 64", c.start, c.end, c.left);
  ASSERT_TRUE(c.endOnly ? insertNoteEnd(f.store, f.selection)
                        : insertNoteAtSelection(f.store, f.selection));
  EXPECT_EQ(f.song(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertNoteTest,
    ::testing::Values(
        InsertNoteCase{"ClickAt420", 500, 500, 420, false,
                       "500:B0 07 64, 500:90 3C 60, 500:80 3C 00"},
        InsertNoteCase{"Range", 500, 900, 420, false, "500:B0 07 64, 500:90 3C 60, 900:80 3C 00"},
        InsertNoteCase{"ReversedRangeGivesLength0", 900, 500, 420, false,
                       "500:B0 07 64, 900:90 3C 60, 900:80 3C 00"},
        InsertNoteCase{"RightEdgeGivesKey127", 0, 100, PITCH_AXIS_WIDTH, false,
                       "0:90 7F 60, 100:80 7F 00, 500:B0 07 64"},
        InsertNoteCase{"EndAt423IsKey60", 500, 900, 423, true, "500:80 3C 00, 500:B0 07 64"},
        InsertNoteCase{"EndAt424IsKey61", 500, 900, 424, true, "500:80 3D 00, 500:B0 07 64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardEditsTest, ANoteEndEndsTheSoundingNoteButNotOneStartingThere) {
  // Two key-60 notes sound at 500. The end inserted at 500 sorts before the note-on at 500, so
  // findNoteEnd pairs note 0 with index 1 and the note at index 2 with index 3.
  EditFixture f("0:90 3C 40, 500:90 3C 50, 900:80 3C 00, 1000:80 3C 00", 500, 500, 420);
  ASSERT_TRUE(insertNoteEnd(f.store, f.selection));
  EXPECT_EQ(f.song(), "0:90 3C 40, 500:80 3C 00, 500:90 3C 50, 900:80 3C 00, 1000:80 3C 00");
  EXPECT_EQ(findNoteEnd(f.store, 0), 1);
  EXPECT_EQ(findNoteEnd(f.store, 2), 3);
}

TEST(KeyboardEditsTest, InsertsThatWouldNotFitChangeNothing) {
  // The last fixture argument leaves room for one more event. A note needs two events and is
  // refused, a lone end fits once, and a second end is refused. The end sorts before the note-on
  // at time 0.
  EditFixture f("0:90 3C 40", 0, 100, 420, PITCH_AXIS_WIDTH, 2);
  EXPECT_FALSE(insertNoteAtSelection(f.store, f.selection));
  EXPECT_TRUE(insertNoteEnd(f.store, f.selection));
  EXPECT_FALSE(insertNoteEnd(f.store, f.selection));
  EXPECT_EQ(f.song(), "0:80 3C 00, 0:90 3C 40");
}

}  // namespace
}  // namespace sonvel
