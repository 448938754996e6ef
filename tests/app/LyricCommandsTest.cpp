#include <gtest/gtest.h>

#include <string>

#include "app/LyricCommands.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::fill;

TEST(NoteSearch, FindsSoundingNoteOnsOfTheChannelAndNeverPositionZero) {
  EventStore store{32};
  fill(store.songEvents,
       "0:90 3C 40, 100:91 3C 40, 200:90 3E 00, 300:90 40 40, 400:80 40 00, 500:90 41 40");
  struct Case {
    int32_t t;
    int32_t next;
    int32_t previous;
  };
  const Case cases[] = {
      {-1, 0, 0},     // the note at time 0 reads as none
      {0, 300, 0},    // channel 1's note and the silent note-on are passed over
      {300, 500, 0},  // the only earlier note is at position 0
      {301, 500, 300}, {500, 0, 300}, {600, 0, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextNoteOnTime(store, 0, c.t), c.next) << c.t;
    EXPECT_EQ(previousNoteOnTime(store, 0, c.t), c.previous) << c.t;
  }
  EXPECT_EQ(nextNoteOnTime(store, 1, 0), 100);
  EXPECT_EQ(previousNoteOnTime(store, 1, 500), 100);

  fill(store.songEvents, "50:90 3C 40");
  EXPECT_EQ(previousNoteOnTime(store, 0, 100), 0);  // fewer than two events
  EXPECT_EQ(nextNoteOnTime(store, 0, 0), 50);
}

class LyricCommandsTest : public ::testing::Test {
 protected:
  LyricCommandsTest() {
    app.selection.currentChannel = 2;
    // Channel 2's notes at 100, 400 and 900; channel 3 has one at 600.
    fill(app.store.songEvents,
         "0:B2 07 64, 100:92 3C 40, 300:82 3C 00, 400:92 3E 40, 600:93 3C 40, 700:82 3E 00, "
         "900:92 40 40, 1000:82 40 00");
  }

  TextEvent* addLyric(int32_t time, const char* text) {
    TextEvent* lyric = app.store.lyricList.append(time);
    lyric->setText(text);
    return lyric;
  }

  // The lyric list as "time:text" items, the cursor's lyric marked with *.
  std::string lyrics() const {
    std::string out;
    for (const TextEvent* l = app.store.lyricList.head(); l != nullptr; l = l->next)
      out += (out.empty() ? "" : ", ") + std::string(l == app.store.lyricCursor ? "*" : "") +
             std::to_string(l->time) + ":" + std::string(l->textView());
    return out;
  }

  AppState app{64};
  test::FakeUserInterface ui;
};

TEST_F(LyricCommandsTest, InsertPutsAnEmptyLyricOnTheNextNoteAndEditsIt) {
  addLyric(400, "b");
  app.selection.selectionStart = 50;
  ui.textAnswers.push_back("a");
  lyricCommand(app, ui, LyricKey::Insert);
  EXPECT_EQ(lyrics(), "*100:a, 400:b");
  ASSERT_EQ(ui.textDialogTitles, std::vector<std::string>{"Edit Lyric"});
  EXPECT_EQ(ui.textDialogInitialTexts, std::vector<std::string>{""});
  EXPECT_EQ(ui.windowRepaints, 1);
  EXPECT_EQ(ui.viewRepaints, 1);

  // On a note that has a lyric: a second one before it; cancelled, it stays empty.
  app.selection.selectionStart = 400;
  lyricCommand(app, ui, LyricKey::Insert);
  EXPECT_EQ(lyrics(), "100:a, *400:, 400:b");
  EXPECT_EQ(ui.windowRepaints, 1);

  // No note at or after the cursor: no lyric, no current lyric, no dialog.
  app.selection.selectionStart = 901;
  lyricCommand(app, ui, LyricKey::Insert);
  EXPECT_EQ(lyrics(), "100:a, 400:, 400:b");
  EXPECT_EQ(ui.textDialogTitles.size(), 2u);
  EXPECT_EQ(ui.viewRepaints, 3);
}

TEST_F(LyricCommandsTest, RightAndLeftGoToTheNeighbouringNotesLyricOrMakeOne) {
  addLyric(100, "a");
  addLyric(900, "c");
  app.store.lyricCursor = app.store.lyricList.head();
  ui.textAnswers = {std::string("b"), std::nullopt, std::nullopt};

  lyricCommand(app, ui, LyricKey::Right);  // note 400 has no lyric: a new one, the cursor moves
  EXPECT_EQ(lyrics(), "100:a, *400:b, 900:c");
  EXPECT_EQ(app.selection.selectionStart, 400);
  lyricCommand(app, ui, LyricKey::Right);  // note 900 has one; the channel-3 note is passed
  EXPECT_EQ(lyrics(), "100:a, 400:b, *900:c");
  lyricCommand(app, ui, LyricKey::Left);
  EXPECT_EQ(lyrics(), "100:a, *400:b, 900:c");
  EXPECT_EQ(ui.textDialogInitialTexts, (std::vector<std::string>{"", "c", "b"}));

  app.store.lyricCursor = app.store.lyricList.tail();
  lyricCommand(app, ui, LyricKey::Right);  // from the last note: nothing further
  EXPECT_EQ(app.store.lyricCursor, nullptr);
  EXPECT_EQ(ui.textDialogTitles.size(), 3u);
  lyricCommand(app, ui, LyricKey::Left);  // no current lyric: nothing happens
  EXPECT_EQ(lyrics(), "100:a, 400:b, 900:c");
  EXPECT_EQ(ui.textDialogTitles.size(), 3u);
}

TEST_F(LyricCommandsTest, HomeUpDownAndDeleteMoveOverTheList) {
  addLyric(100, "a");
  addLyric(400, "b");
  addLyric(900, "c");
  app.selection.selectionStart = 101;
  lyricCommand(app, ui, LyricKey::Home);
  EXPECT_EQ(lyrics(), "100:a, *400:b, 900:c");
  lyricCommand(app, ui, LyricKey::Down);
  EXPECT_EQ(lyrics(), "100:a, 400:b, *900:c");
  lyricCommand(app, ui, LyricKey::Down);  // past the tail: no current lyric, no dialog
  EXPECT_EQ(app.store.lyricCursor, nullptr);
  EXPECT_EQ(ui.textDialogTitles.size(), 2u);

  app.store.lyricCursor = app.store.lyricList.head()->next;
  lyricCommand(app, ui, LyricKey::Up);
  EXPECT_EQ(lyrics(), "*100:a, 400:b, 900:c");
  lyricCommand(app, ui, LyricKey::Delete);
  EXPECT_EQ(lyrics(), "400:b, 900:c");
  lyricCommand(app, ui, LyricKey::Up);
  EXPECT_EQ(app.store.lyricCursor, nullptr);
  EXPECT_EQ(ui.textDialogTitles.size(), 3u);

  app.selection.selectionStart = 901;  // nothing at or after the cursor
  editLyricCommand(app, ui);
  EXPECT_EQ(app.store.lyricCursor, nullptr);
  EXPECT_EQ(ui.textDialogTitles.size(), 3u);
  EXPECT_EQ(ui.viewRepaints, 6);  // the Ctrl+key forms only
}

TEST_F(LyricCommandsTest, TextDialogStoresAtMost31CharactersAndCancelKeepsTheText) {
  addLyric(100, "a");
  app.selection.selectionStart = 0;
  ui.textAnswers.push_back(std::string(40, 'x'));
  editLyricCommand(app, ui);
  EXPECT_EQ(lyrics(), "*100:" + std::string(31, 'x'));

  ui.textAnswers = {std::string("Bass line"), std::nullopt};
  editTrackNameCommand(app, ui);
  EXPECT_EQ(app.store.trackName(2).textView(), "Bass line");
  EXPECT_EQ(ui.textDialogTitles.back(), "Edit Track Name");
  EXPECT_EQ(ui.textDialogInitialTexts.back(), "channel 3");
  EXPECT_EQ(ui.channelPickerRefreshes, 1);
  editTrackNameCommand(app, ui);  // cancelled
  EXPECT_EQ(app.store.trackName(2).textView(), "Bass line");
  EXPECT_EQ(ui.channelPickerRefreshes, 1);
  EXPECT_EQ(ui.windowRepaints, 2);
}

}  // namespace
}  // namespace sonvel
