// The undo history through the user's actions: each command, editing key, velocity drag, kept
// recording and Drum Edit OK is one step back and forth; actions that change nothing make none.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/DrumEditor.h"
#include "app/KeyHandling.h"
#include "app/Mouse.h"
#include "app/TransportCommands.h"
#include "app/UndoSteps.h"
#include "app/ViewState.h"
#include "edit/Clipboard.h"
#include "midiio/VirtualKeys.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::dump;
using test::fill;

class UndoHistoryTest : public ::testing::Test {
 public:
  // Output goes to the capture port, marked open, and input comes from the PC keyboard with its
  // key table set, so keys and playback run without devices. The selection spans times 0 to 3200,
  // past the last event at 2100. startFreshHistory comes last, so the filled song and the
  // selection are not undo steps.
  UndoHistoryTest() : app(4096) {
    app.engine.output = &port;
    app.engine.outputOpen = true;
    app.transport.inputDevice = PC_KEYBOARD_INPUT;
    initKeyboardTable(app.transport);
    fill(app.store.songEvents,
         "0:90 3C 40, 400:80 3C 40, 1000:90 3E 40, 1400:80 3E 00, 2000:99 24 64, 2100:89 24 40");
    app.selection = Selection{0, 3200, 0, PITCH_AXIS_WIDTH, 0};
    selectInRectangle(app.store, app.selection);
    startFreshHistory(app);
  }

  // Every command goes through the same dispatch the menus use, with the two trailing arguments
  // held fixed.
  void run(CommandId id) { dispatchCommand(app, ui, id, 0, -1); }
  // Presses and then releases through the shared held map, so each tap is a complete stroke.
  void tapKey(int key) {
    keyPressed(app, ui, held, KeyStroke{key, false, false, 0});
    keyReleased(app, held, KeyStroke{key, false, false, 0});
  }

  // Every part of the song, for comparing whole songs.
  std::string song() const {
    // Reads through a const reference, so only const accessors are used. The separators keep
    // neighbouring parts from running together. The drum bank is compared as raw bytes, so any
    // changed byte, song pattern included, counts.
    const AppState& a = app;
    std::string out = dump(a.store.songEvents) + "|" + std::to_string(a.timing.msPerStep) + "|";
    for (int16_t program : a.channelPrograms) out += std::to_string(program) + ",";
    for (int c = 0; c < 16; ++c) out += std::string(a.store.trackName(c).textView()) + ",";
    for (const TextEvent* lyric = a.store.lyricList.head(); lyric; lyric = lyric->next) {
      out += std::to_string(lyric->time) + ":" + std::string(lyric->textView()) + ",";
    }
    return out + "|" + std::string(reinterpret_cast<const char*>(&a.drumBank), sizeof a.drumBank);
  }

  // Declared before app so it is destroyed after it: app.engine.output points at it for app's
  // whole life.
  test::CapturePort port;
  test::FakeUserInterface ui;
  AppState app;
  HeldKeyNotes held;
};

// One user action. changesTheSong says whether it must add exactly one state to the history or
// leave the song as it was.
struct Action {
  const char* name;
  std::function<void(UndoHistoryTest&)> act;
  bool changesTheSong;
};

TEST_F(UndoHistoryTest, EachActionIsOneStepBackAndForth) {
  const std::vector<Action> actions = {
      {"Copy", [](UndoHistoryTest& t) { t.run(CommandId::Copy); }, false},
      {"Cut", [](UndoHistoryTest& t) { t.run(CommandId::Cut); }, true},
      {"Paste",
       [](UndoHistoryTest& t) {
         // After Cut, the paste lands at 6400, after the remaining events.
         t.app.selection.selectionStart = 6400;
         t.run(CommandId::Paste);
       },
       true},
      {"Tempo",
       [](UndoHistoryTest& t) {
         t.ui.valueAnswers.push_back(50);
         t.run(CommandId::Tempo);
       },
       true},
      {"Tempo cancelled", [](UndoHistoryTest& t) { t.run(CommandId::Tempo); }, false},
      {"key Right",
       [](UndoHistoryTest& t) {
         // Widens the selection to 0 to 6400 so the key also reaches the pasted events.
         t.app.selection = Selection{0, 6400, 0, PITCH_AXIS_WIDTH, 0};
         selectInRectangle(t.app.store, t.app.selection);
         t.tapKey(VK_RIGHT);
       },
       true},
      {"velocity drag",
       [](UndoHistoryTest& t) {
         // Press, two moves and release must make one step, not one per move.
         rightButtonChanged(t.app, true);
         mouseMoved(t.app, t.ui, 0, 100);
         mouseMoved(t.app, t.ui, 0, 200);
         rightButtonChanged(t.app, false);
       },
       true},
      // A drag whose release never came is closed by the next command.
      {"drag without release",
       [](UndoHistoryTest& t) {
         rightButtonChanged(t.app, true);
         mouseMoved(t.app, t.ui, 0, 300);
       },
       true},
      {"Track Name",
       [](UndoHistoryTest& t) {
         t.ui.textAnswers.push_back("Lead");
         t.run(CommandId::TrackName);
       },
       true},
      {"instrument picker",
       [](UndoHistoryTest& t) {
         dispatchCommand(t.app, t.ui, CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED, 46);
       },
       true},
      {"kept recording",
       [](UndoHistoryTest& t) {
         // Recorded events wait in the insert buffer; the queued yes keeps them when playback
         // finishes.
         fill(t.app.store.insertBuffer, "300:90 40 50, 500:80 40 00");
         t.app.transport.recording = 1;
         t.ui.yesNoAnswers.push_back(true);
         finishPlayback(t.app, t.ui);
       },
       true},
      {"Drum Edit OK",
       [](UndoHistoryTest& t) {
         // A whole session of several edits, closed by OK, must come back as a single step.
         t.ui.drumEditAction = [](DrumEditSession& session) {
           session.choosePattern(0);
           session.chooseInstrument(9);
           session.dragStep(2, 20);
           session.setSongPatternText("00");
           session.ok();
         };
         t.run(CommandId::EditDrums);
       },
       true},
      {"Zoom", [](UndoHistoryTest& t) { t.run(CommandId::Zoom); }, false},
  };

  // states[0] is the starting song, and each changing action appends one state. With the ten
  // changing actions here, states ends with 11 entries.
  std::vector<std::string> states{song()};
  for (const Action& action : actions) {
    action.act(*this);
    if (action.changesTheSong) {
      EXPECT_NE(song(), states.back()) << action.name;
      states.push_back(song());
    } else {
      EXPECT_EQ(song(), states.back()) << action.name;
    }
  }
  // i starts at size() − 1 and is decremented after the test, so the body sees 9 down to 0: ten
  // undos, one per appended state. ASSERT stops at the first mismatch, since later ones would only
  // follow from it.
  for (size_t i = states.size() - 1; i-- > 0;) {
    run(CommandId::Undo);
    ASSERT_EQ(song(), states[i]) << "Undo back to the song before " << i + 1 << " changes";
  }
  run(CommandId::Undo);  // nothing left to undo
  EXPECT_EQ(song(), states[0]);
  // Redo must replay the steps in their original order.
  for (size_t i = 1; i < states.size(); ++i) {
    run(CommandId::Redo);
    ASSERT_EQ(song(), states[i]) << "Redo to the song after " << i << " changes";
  }
  // One more redo past the newest state must change nothing.
  run(CommandId::Redo);
  EXPECT_EQ(song(), states.back());
}

TEST_F(UndoHistoryTest, ANewChangeAfterUndoClearsRedoAndNewStartsAFreshHistory) {
  // Cut followed by Undo leaves one redo step waiting; the Tempo change after it must drop that
  // step.
  run(CommandId::Cut);
  run(CommandId::Undo);
  const std::string before = song();
  ui.valueAnswers.push_back(50);
  run(CommandId::Tempo);
  run(CommandId::Redo);  // the Cut cannot come back
  EXPECT_NE(song(), before);
  // The song kept is the tempo change to 50, not a restored Cut.
  EXPECT_EQ(app.timing.msPerStep, 50);
  run(CommandId::Undo);
  EXPECT_EQ(song(), before);

  // New replaces the song and starts a fresh history, so the Undo after it has nothing to go back
  // to.
  run(CommandId::New);
  const std::string empty = song();
  run(CommandId::Undo);
  EXPECT_EQ(song(), empty) << "Undo after New does not bring the previous song back";
}

// The paint's note-end index follows the song through a velocity drag that turns a note-on into
// a note end, and through its undo and redo, though the number of events never changes.
TEST_F(UndoHistoryTest, NoteEndsFollowAVelocityDragToZeroAndItsUndoAndRedo) {
  // Replaces the song and restarts the history, so undo cannot reach the constructor's song. Index
  // 1 is the note-on at time 100.
  fill(app.store.songEvents, "0:90 3C 40, 100:90 3C 40, 400:80 3C 40");
  app.store.selectedNotes = {1};
  startFreshHistory(app);
  // Before the drag, the note at index 0 ends at index 2, the event at time 400.
  EXPECT_EQ(currentNoteEnds(app.view, app.store).endOf(0), 2);
  rightButtonChanged(app, true);
  mouseMoved(app, ui, 0, VIEW_BOTTOM);  // velocity 0: the second note-on ends the first note
  rightButtonChanged(app, false);
  EXPECT_EQ(dump(app.store.songEvents), "0:90 3C 40, 100:90 3C 00, 400:80 3C 40");
  // After the release, note 0 ends at index 1, the note-on whose velocity is now zero.
  EXPECT_EQ(currentNoteEnds(app.view, app.store).endOf(0), 1);
  run(CommandId::Undo);
  EXPECT_EQ(currentNoteEnds(app.view, app.store).endOf(0), 2);
  run(CommandId::Redo);
  EXPECT_EQ(currentNoteEnds(app.view, app.store).endOf(0), 1);
}

}  // namespace
}  // namespace sonvel
