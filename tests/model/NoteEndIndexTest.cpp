// The note-end index gives every note-on the end findNoteEnd would find, and answers the two
// questions the painter asks without walking the song.

#include <gtest/gtest.h>

#include "model/NoteEndIndex.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

TEST(NoteEndIndex, EveryNoteOnGetsTheEndFindNoteEndFinds) {
  const char* songs[] = {
      "0:90 3C 40, 100:80 3C 00",
      // two overlapping notes of one key share the first end; another channel's end is not one
      "0:90 3C 40, 10:90 3C 50, 20:81 3C 00, 30:90 3C 00, 40:80 3C 00",
      // a note-off with a release velocity ends the note; the note at 50 has no end
      "0:90 40 40, 5:90 41 40, 20:80 40 40, 30:90 41 00, 50:90 42 40, 60:B0 07 40",
      "",
  };
  for (const char* text : songs) {
    EventStore store(64);
    test::fill(store.songEvents, text);
    NoteEndIndex index;
    index.build(store.songEvents);
    ASSERT_EQ(index.builtCount(), store.songEvents.count) << text;
    for (int32_t p = 0; p < store.songEvents.count; ++p) {
      const int32_t expected =
          isSoundingNoteOn(store.songEvents[p].message) ? findNoteEnd(store, p) : 0;
      EXPECT_EQ(index.endOf(p), expected) << text << " at " << p;
    }
    EXPECT_EQ(index.endOf(-1), 0);
    EXPECT_EQ(index.endOf(store.songEvents.count), 0);
  }
}

TEST(NoteEndIndex, FindsTheFirstNoteReachingATimeAndTheFirstNoteWithoutAnEnd) {
  EventStore store(64);
  // Channel 0: a long note 0-900, a short one 100-200, one from 300 that never ends.
  test::fill(store.songEvents,
             "0:90 3C 40, 100:90 3E 40, 200:80 3E 00, 300:90 40 40, 400:91 3C 40, "
             "500:81 3C 00, 900:80 3C 00");
  NoteEndIndex index;
  index.build(store.songEvents);
  struct Case {
    int channel;
    int32_t time;
    int32_t first;
  };
  const Case cases[] = {
      {0, 150, 0},
      {0, 900, 0},
      {0, 901, NoteEndIndex::NONE},
      {1, 450, 4},
      {1, 500, 4},
      {1, 501, NoteEndIndex::NONE},
      {2, 0, NoteEndIndex::NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index.firstNoteEndingAtOrAfter(c.channel, c.time), c.first)
        << "channel " << c.channel << " time " << c.time;
  }
  EXPECT_EQ(index.firstEndlessNote(0, 0x40), 300);
  EXPECT_EQ(index.firstEndlessNote(0, 0x3C), NoteEndIndex::NONE);
  EXPECT_EQ(index.firstEndlessNote(1, 0x40), NoteEndIndex::NONE);
}

}  // namespace
}  // namespace sonvel
