/*
 * Tests the event store: merging the insert buffer into the song at an offset, refusing a merge
 * that would overflow, resetting the song, finding a note's end, the limited append, the
 * time-ordered text list and the text length limit. Merges are checked by dumping the song, play
 * and insert buffers as the "time:status data1 data2" text that fill reads.
 */
#include <gtest/gtest.h>

#include "model/EventStore.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::dump;
using test::fill;

// One merge case: name labels the generated test, song and insert are event texts, and offset is
// added to each inserted time.
struct MergeCase {
  const char* name;
  const char* song;
  const char* insert;
  int32_t offset;
  const char* expected;
};

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

// A merge must write the same result into songEvents and playBuffer and leave insertBuffer as it
// was.
TEST_P(MergeTest, MergesInTimeOrderWithTheTieBreak) {
  const MergeCase& c = GetParam();
  EventStore store(64);
  fill(store.songEvents, c.song);
  fill(store.insertBuffer, c.insert);
  const std::string before = dump(store.songEvents);
  const std::string insertBefore = dump(store.insertBuffer);

  ASSERT_TRUE(mergeAtOffset(store, c.offset));

  EXPECT_EQ(dump(store.songEvents), c.expected);
  EXPECT_EQ(dump(store.playBuffer), c.expected);
  EXPECT_EQ(dump(store.insertBuffer), insertBefore);
}

// With offset 100, -200 becomes -100 and clamps to 0, while 0 and 50 move to 100 and 150. At equal
// times an inserted note-on (status 9x, even with velocity 0) follows the song's events, and
// anything else precedes them. Order is decided on the unclamped time, so -1 still goes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeTest,
    ::testing::Values(MergeCase{"IntoEmptySongShiftsAndClamps", "",
                                "-200:90 3C 40, 0:B0 07 64, 50:80 3C 00", 100,
                                "0:90 3C 40, 100:B0 07 64, 150:80 3C 00"},
                      MergeCase{"EmptyInsertKeepsSong", "10:90 3C 40", "", 0, "10:90 3C 40"},
                      MergeCase{"InsertedNoteOnGoesAfterEqualTimes", "100:90 3C 40", "0:90 40 40",
                                100, "100:90 3C 40, 100:90 40 40"},
                      MergeCase{"InsertedVelocityZeroNoteOnStillGoesAfter", "100:80 3C 00",
                                "0:90 40 00", 100, "100:80 3C 00, 100:90 40 00"},
                      MergeCase{"OtherInsertedMessagesGoBefore", "100:90 3C 40", "0:B0 07 64", 100,
                                "100:B0 07 64, 100:90 3C 40"},
                      MergeCase{"NegativeTimesComeFirstAtZero",
                                "0:90 3C 40, 10:90 3E 40, 10:80 3C 00", "-50:80 30 00, 10:90 41 40",
                                0, "0:80 30 00, 0:90 3C 40, 10:90 3E 40, 10:80 3C 00, 10:90 41 40"},
                      MergeCase{"NegativeNoteOnComparesUnclamped", "0:B0 07 64", "-1:90 3C 40", 0,
                                "0:90 3C 40, 0:B0 07 64"}),
    [](const auto& info) { return std::string(info.param.name); });

// Capacity 4 refuses 2 + 3 = 5 events and leaves the song as it was, while 2 + 2 = 4 fits. So a
// merge may fill the whole capacity.
TEST(EventStore, MergeThatWouldOverflowIsRefusedAndChangesNothing) {
  EventStore store(4);
  fill(store.songEvents, "0:90 3C 40, 10:80 3C 00");
  fill(store.insertBuffer, "0:90 40 40, 1:80 40 00, 2:90 41 40");

  EXPECT_FALSE(mergeAtOffset(store, 0));
  EXPECT_EQ(dump(store.songEvents), "0:90 3C 40, 10:80 3C 00");

  store.insertBuffer.count = 2;
  EXPECT_TRUE(mergeAtOffset(store, 0));
  EXPECT_EQ(store.songEvents.count, 4);
}

TEST(EventStore, NewEmptiesTheSongButKeepsTheClipboard) {
  EventStore store(16);
  fill(store.insertBuffer, "0:90 3C 40, 100:80 3C 00");
  ASSERT_TRUE(mergeAtOffset(store, 0));
  ASSERT_TRUE(mergeAtOffset(store, 500));
  fill(store.clipboard, "0:90 30 40");
  store.lyricList.append(5)->setText("la");
  store.trackName(0).setText("Piano");
  store.lyricCursor = store.lyricList.head();

  // resetSong clears events, lyrics and the lyric cursor and restores the default track names,
  // with index 9 named Drums.
  resetSong(store);
  EXPECT_EQ(store.songEvents.count, 0);
  EXPECT_TRUE(store.lyricList.empty());
  EXPECT_EQ(store.lyricCursor, nullptr);
  EXPECT_EQ(store.trackName(0).textView(), "channel 1");
  EXPECT_EQ(store.trackName(9).textView(), "Drums");
  EXPECT_EQ(store.trackName(15).textView(), "channel 16");
  EXPECT_EQ(dump(store.clipboard), "0:90 30 40");
}

// findNoteEnd returns the index of the first event that ends the note at the given index. It
// returns 0 when none does, as in the key-pressure case.
TEST(EventStore, FindNoteEndTakesTheFirstNoteEndOfTheSameChannelAndKey) {
  struct Case {
    const char* song;
    int32_t end;
  } cases[] = {
      // A note-off ends the note whatever its release velocity; other channels and keys do not.
      {"0:90 3C 40, 5:81 3C 00, 6:80 3D 00, 7:80 3C 40", 3},
      {"0:90 3C 40, 5:80 3C 7F", 1},
      // A note-on ends it only with velocity 0.
      {"0:90 3C 40, 5:90 3C 01, 6:90 3C 00", 2},
      // Key pressure of velocity 0 is not an end.
      {"0:90 3C 40, 5:A0 3C 00", 0},
      {"0:95 3C 40, 5:85 3C 00", 1},
  };
  EventStore store(16);
  for (const Case& c : cases) {
    fill(store.songEvents, c.song);
    EXPECT_EQ(findNoteEnd(store, 0), c.end) << c.song;
  }
}

// appendLimited refuses once count has reached capacity - 2, so capacity 4 holds only 2.
TEST(EventStore, AppendLimitedStopsTwoShortOfCapacity) {
  EventArray array(4);
  EXPECT_TRUE(array.appendLimited({0, 0x90}));
  EXPECT_TRUE(array.appendLimited({1, 0x90}));
  EXPECT_FALSE(array.appendLimited({2, 0x90}));
  EXPECT_EQ(array.count, 2);
}

TEST(TextEventList, InsertInTimeOrderPutsEqualTimesFirstAndRemoveRelinks) {
  TextEventList list;
  list.append(10)->setText("a");
  list.append(20)->setText("b");
  auto* equal = new TextEvent;
  equal->time = 20;
  equal->setText("before b");
  // An inserted event goes before existing events of equal time, so it lands ahead of b at 20.
  list.insertInTimeOrder(equal);
  auto* first = new TextEvent;
  first->time = 0;
  list.insertInTimeOrder(first);
  auto* last = new TextEvent;
  last->time = 99;
  list.insertInTimeOrder(last);

  std::string order;
  for (TextEvent* e = list.head(); e; e = e->next) order += std::to_string(e->time) + ",";
  EXPECT_EQ(order, "0,10,20,20,99,");
  EXPECT_EQ(list.head()->next->next->textView(), "before b");

  // Removing the head and the tail relinks their neighbours, leaving 10, then 20 "before b", then
  // 20 b.
  list.remove(list.head());
  list.remove(list.tail());
  EXPECT_EQ(list.head()->time, 10);
  EXPECT_EQ(list.tail()->time, 20);
  EXPECT_EQ(list.tail()->prev->textView(), "before b");
  EXPECT_EQ(list.size(), 3);
}

// setText keeps only the first 31 characters of a longer string.
TEST(TextEvent, TextHoldsAtMost31Characters) {
  TextEvent e;
  e.setText(std::string(40, 'x'));
  EXPECT_EQ(e.textView(), std::string(31, 'x'));
}

}  // namespace
}  // namespace sonvel
