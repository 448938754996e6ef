/*
 * Tests the undo history against a song of its own: each test edits parts of a Song, calls record
 * to take a step, and checks that undo and redo bring back whole-song texts taken along the way. A
 * history must be given the song by reset, or by the first begin after resetLater, before record
 * can make a step. The other tests check that an unchanged song makes no step, that a new step
 * clears redo, that steps share the event chunks they leave alone, and that a byte budget drops
 * the oldest steps first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/EventStore.h"
#include "model/UndoHistory.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::dump;

// A song of its own, with every part the history keeps.
struct Song {
  // The capacity goes to the EventStore; each test sizes it to hold the most events it fills.
  explicit Song(int32_t capacity) : store(capacity) {}

  // Built afresh for every history call, so the history always reads and writes the song's current
  // parts; the drum bank goes in as a byte span over all 300 bytes.
  SongParts parts() {
    return {
        store.songEvents, store.trackNameList,           store.lyricList, store.lyricCursor, timing,
        programs,         std::span<std::byte>(drumBank)};
  }
  // Every part, for comparing whole songs.
  std::string text() const {
    // Takes only the fields the edits below change (programs[3], the name of track 2,
    // drumBank[100]), so two texts are equal exactly when those parts are equal.
    std::string out = dump(store.songEvents) + "|" + std::to_string(timing.msPerStep) + "|" +
                      std::to_string(programs[3]) + "|" +
                      std::string(store.trackName(2).textView()) + "|";
    // Lyrics are walked from the head, so a lyric that is added or removed shows in the text.
    for (const TextEvent* lyric = store.lyricList.head(); lyric; lyric = lyric->next) {
      out += std::to_string(lyric->time) + ":" + std::string(lyric->textView()) + ",";
    }
    return out + "|" + std::to_string(static_cast<int>(drumBank[100]));
  }
  // n events whose times start at base.
  void fillEvents(int32_t n, int32_t base) {
    // Every event is the same controller message and differs only in time, so a new base changes
    // every event; fillEvents(3, 10) gives times 10, 11 and 12.
    store.songEvents.count = n;
    for (int32_t i = 0; i < n; ++i) store.songEvents[i] = {base + i, packMessage(0xB0, 7, 64)};
  }

  EventStore store;
  SongTiming timing;
  ChannelPrograms programs{};
  std::array<std::byte, 300> drumBank{};
};

TEST(UndoHistory, UndoAndRedoWalkThroughEveryPartOfTheSong) {
  Song song(64);
  UndoHistory history;
  history.reset(song.parts());
  // states[0] is the song as reset took it, and states[k] is the song after the k-th edit.
  std::vector<std::string> states{song.text()};
  const std::vector<void (*)(Song&)> edits = {
      [](Song& s) { test::fill(s.store.songEvents, "0:90 3C 40, 100:80 3C 40"); },
      [](Song& s) { s.timing.msPerStep = 50; },
      [](Song& s) { s.programs[3] = 46; },
      [](Song& s) { s.store.trackName(2).setText("Bass"); },
      [](Song& s) { s.store.lyricList.append(500)->setText("la"); },
      [](Song& s) { s.drumBank[100] = std::byte{7}; },
      [](Song& s) { s.store.songEvents.count = 1; },
  };
  for (auto edit : edits) {
    edit(song);
    ASSERT_TRUE(history.record(song.parts()));
    states.push_back(song.text());
  }
  EXPECT_EQ(history.undoSteps(), edits.size());
  // The cursor points at the lyric the fifth edit added, so undoing past that edit must leave no
  // dangling cursor.
  song.store.lyricCursor = song.store.lyricList.head();
  // The decrement in the condition makes i run from states.size() - 2 down to 0, skipping the last
  // state, which is the current one: with 8 states, i goes 6, 5, ..., 0.
  for (size_t i = states.size() - 1; i-- > 0;) {
    ASSERT_TRUE(history.undo(song.parts()));
    EXPECT_EQ(song.text(), states[i]) << "undo to state " << i;
  }
  EXPECT_EQ(song.store.lyricCursor, nullptr) << "the lyric it pointed to is gone";
  // All seven steps are undone, so undo fails and leaves the song as it was at reset.
  EXPECT_FALSE(history.undo(song.parts()));
  EXPECT_EQ(song.text(), states[0]);
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(history.redo(song.parts()));
    EXPECT_EQ(song.text(), states[i]) << "redo to state " << i;
  }
  EXPECT_FALSE(history.redo(song.parts()));
}

TEST(UndoHistory, AnUnchangedSongMakesNoStepAndANewChangeClearsRedo) {
  Song song(3 * UNDO_CHUNK_EVENTS);
  UndoHistory history;
  song.fillEvents(2 * UNDO_CHUNK_EVENTS, 0);
  history.reset(song.parts());
  // Nothing changed since reset, so record makes no step.
  EXPECT_FALSE(history.record(song.parts()));
  song.store.trackName(2).setText("channel 3");  // the text it already had
  EXPECT_FALSE(history.record(song.parts()));
  // Shorter by exactly one chunk: every remaining chunk is shared, but the song changed.
  song.store.songEvents.count = UNDO_CHUNK_EVENTS;
  EXPECT_TRUE(history.record(song.parts()));
  // Neither unchanged record made a step, so the cut is the only one.
  EXPECT_EQ(history.undoSteps(), 1u);

  song.timing.msPerStep = 60;
  ASSERT_TRUE(history.record(song.parts()));
  // Undoing the msPerStep step sets it back to 100 and leaves that step for redo.
  ASSERT_TRUE(history.undo(song.parts()));
  EXPECT_TRUE(history.canRedo());
  song.programs[3] = 5;
  ASSERT_TRUE(history.record(song.parts()));
  EXPECT_FALSE(history.canRedo());
  ASSERT_TRUE(history.undo(song.parts()));
  // The new step was taken on top of the undone state, so undoing it gives 100 and not 60.
  EXPECT_EQ(song.timing.msPerStep, 100);
  EXPECT_EQ(song.programs[3], 0);
  EXPECT_EQ(song.store.songEvents.count, UNDO_CHUNK_EVENTS);
  EXPECT_EQ(history.undoEvents().size(), static_cast<size_t>(2 * UNDO_CHUNK_EVENTS));
}

// An opened song is copied only when the first action begins.
TEST(UndoHistory, AResetLaterTakesTheSongAtTheFirstBegin) {
  Song song(64);
  UndoHistory history;
  test::fill(song.store.songEvents, "0:90 3C 40");
  history.resetLater();
  // resetLater takes nothing yet, and until a begin takes the song, record has nothing to compare
  // with and makes no step.
  EXPECT_EQ(history.bytes(), 0u);
  EXPECT_FALSE(history.record(song.parts()));
  history.begin(song.parts());
  EXPECT_GT(history.bytes(), 0u);
  test::fill(song.store.songEvents, "0:90 3C 40, 10:80 3C 00");
  history.begin(song.parts());  // only the first begin takes the song
  ASSERT_TRUE(history.record(song.parts()));
  EXPECT_EQ(dump(song.store.songEvents), "0:90 3C 40, 10:80 3C 00");
  ASSERT_TRUE(history.undo(song.parts()));
  // Undo goes back to the song as the first begin took it, not as it was at the second begin.
  EXPECT_EQ(dump(song.store.songEvents), "0:90 3C 40");
}

// A change of one event costs one chunk, not a copy of the song.
TEST(UndoHistory, StepsShareTheChunksTheyDoNotChange) {
  constexpr int32_t events = 100000;
  Song song(events);
  UndoHistory history;
  song.fillEvents(events, 0);
  history.reset(song.parts());
  const size_t base = history.bytes();
  // The first state alone holds at least every event's bytes.
  EXPECT_GE(base, sizeof(TimedMessage) * events);
  for (int step = 0; step < 50; ++step) {
    // Steps change the events at indices 0, 1000, ..., 49000, one event per step.
    song.store.songEvents[step * 1000].time += 1;
    ASSERT_TRUE(history.record(song.parts()));
  }
  // The growth must stay under 50 chunks plus a tenth for overhead: one chunk for each step.
  EXPECT_LT(history.bytes() - base, 50 * sizeof(TimedMessage) * UNDO_CHUNK_EVENTS * 11 / 10);
}

// Every step a change of every event: at 100,000 events the default budget keeps 100 of them.
TEST(UndoHistory, KeepsAHundredWholeSongStepsOfAHundredThousandEvents) {
  constexpr int32_t events = 100000;
  Song song(events);
  UndoHistory history;
  song.fillEvents(events, 0);
  history.reset(song.parts());
  for (int step = 1; step <= 100; ++step) {
    // A base of step shifts every time by one, so each step shares no event chunk with the one
    // before.
    song.fillEvents(events, step);
    ASSERT_TRUE(history.record(song.parts()));
  }
  EXPECT_EQ(history.undoSteps(), 100u);
  EXPECT_LE(history.bytes(), DEFAULT_UNDO_BUDGET);
  // One hundred undos lead back to the reset song, whose first event is at time 0.
  for (int step = 99; step >= 0; --step) ASSERT_TRUE(history.undo(song.parts()));
  EXPECT_EQ(song.store.songEvents[0].time, 0);
}

TEST(UndoHistory, TheBudgetDropsTheOldestStepsFirst) {
  constexpr int32_t events = 4 * UNDO_CHUNK_EVENTS;
  Song song(events);
  const size_t songBytes = sizeof(TimedMessage) * events;
  // Room for about three and a half whole songs.
  UndoHistory history(songBytes * 7 / 2);
  song.fillEvents(events, 0);
  history.reset(song.parts());
  for (int step = 1; step <= 6; ++step) {
    song.fillEvents(events, step * 10);
    ASSERT_TRUE(history.record(song.parts()));
    EXPECT_LE(history.bytes(), songBytes * 7 / 2) << "step " << step;
  }
  // Songs 6 (current), 5 and 4 fit; 0 to 3 went, oldest first.
  EXPECT_EQ(history.undoSteps(), 2u);
  ASSERT_TRUE(history.undo(song.parts()));
  // Undo brings back song 5, whose first event is at 5 * 10 = 50.
  EXPECT_EQ(song.store.songEvents[0].time, 50);
  ASSERT_TRUE(history.undo(song.parts()));
  EXPECT_EQ(song.store.songEvents[0].time, 40);
  EXPECT_FALSE(history.undo(song.parts()));
}

}  // namespace
}  // namespace sonvel
