// The standard shortcuts in the real window: shown in the menus, sent through the key path a
// user's keys take, whichever input is chosen, never playing a note of the keyboard instrument,
// and refused during a recording where they would change the song. Also Edit > Delete Notes,
// File > Open Recent and a dropped file.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>
#include <vector>

#include "QtTestApp.h"
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/RecentFiles.h"
#include "app/SongDocument.h"
#include "edit/Clipboard.h"
#include "support/EngineFakes.h"
#include "support/SongText.h"
#include "ui/KeyFilter.h"
#include "ui/MainWindow.h"
#include "ui/QtUserInterface.h"

namespace sonvel {
namespace {

class ShortcutsTest : public ::testing::Test {
 protected:
  ShortcutsTest() {
    ui.attach(&window);
    app.engine.output = &port;
    app.engine.outputOpen = true;
    app.transport.inputDevice = PC_KEYBOARD_INPUT;
    window.setCommandHandler(
        [this](CommandId id, int notification, int) { sent.emplace_back(id, notification); });
    installKeyHandling(app, ui, window);
    window.show();
    // Without a window manager nothing activates a shown window: ask for the key focus.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  ~ShortcutsTest() override { ui.attach(nullptr); }

  std::vector<CommandId> press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    sent.clear();
    QTest::keyClick(window.windowHandle(), key, modifiers);
    std::vector<CommandId> ids;
    for (const auto& [id, notification] : sent) ids.push_back(id);
    return ids;
  }

  QApplication& qt = test::qtTestApp();
  test::CapturePort port;
  AppState app{256};
  QtUserInterface ui;
  MainWindow window{app, ui};
  std::vector<std::pair<CommandId, int>> sent;
};

using Ids = std::vector<CommandId>;

TEST_F(ShortcutsTest, MenusShowTheKeysAndTheKeysRunTheCommandsWhateverTheInput) {
  const std::pair<CommandId, const char*> shown[] = {
      {CommandId::New, "Ctrl+N"},  {CommandId::Open, "Ctrl+O"}, {CommandId::SaveAs, "Ctrl+Shift+S"},
      {CommandId::Exit, "Ctrl+Q"}, {CommandId::Undo, "Ctrl+Z"}, {CommandId::DeleteNotes, "Del"},
      {CommandId::Play, "Space"},  {CommandId::Save, "Ctrl+S"},
  };
  for (const auto& [id, keys] : shown) {
    EXPECT_EQ(window.menuAction(id)->shortcut().toString(QKeySequence::PortableText), keys);
  }
  for (int16_t input : {PC_KEYBOARD_INPUT, int16_t{0}}) {
    app.transport.inputDevice = input;
    SCOPED_TRACE(input);
    EXPECT_EQ(press(Qt::Key_N, Qt::ControlModifier), Ids{CommandId::New});
    EXPECT_EQ(press(Qt::Key_O, Qt::ControlModifier), Ids{CommandId::Open});
    EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier), Ids{CommandId::SaveAs});
    EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier), Ids{CommandId::Save});
    EXPECT_EQ(press(Qt::Key_Z, Qt::ControlModifier), Ids{CommandId::Undo});
    EXPECT_EQ(press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), Ids{CommandId::Redo});
    EXPECT_EQ(press(Qt::Key_Y, Qt::ControlModifier), Ids{CommandId::Redo});
    EXPECT_EQ(press(Qt::Key_Q, Qt::ControlModifier), Ids{CommandId::Exit});
    EXPECT_EQ(press(Qt::Key_Delete), Ids{CommandId::DeleteNotes});
    EXPECT_EQ(press(Qt::Key_Space), Ids{CommandId::Play});
  }
  // None of them plays a note: N, S, Z and Q are note keys, Space and Delete are not.
  EXPECT_EQ(port.text(), "");
  // Ctrl+C stays the keyboard's copy: no command of the table.
  EXPECT_EQ(press(Qt::Key_C, Qt::ControlModifier), Ids{});
}

TEST_F(ShortcutsTest, SpaceStopsAPlaybackAndARecordingKeepsItsSongFromTheOthers) {
  app.transport.playing = 1;
  EXPECT_EQ(press(Qt::Key_Space), Ids{CommandId::Stop});
  app.transport.recording = 1;
  EXPECT_EQ(press(Qt::Key_Z, Qt::ControlModifier), Ids{});
  EXPECT_EQ(press(Qt::Key_N, Qt::ControlModifier), Ids{});
  EXPECT_EQ(press(Qt::Key_O, Qt::ControlModifier), Ids{});
  EXPECT_EQ(press(Qt::Key_Delete), Ids{});
  EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier), Ids{CommandId::SaveAs});
  EXPECT_EQ(press(Qt::Key_Space), Ids{CommandId::Stop});
  app.transport.recording = 0;
  app.transport.playing = 0;
}

TEST_F(ShortcutsTest, DeleteRemovesTheSelectedNotesWithTheirEndsAndLeavesTheClipboard) {
  window.setCommandHandler([this](CommandId id, int notification, int index) {
    dispatchCommand(app, ui, id, notification, index);
  });
  test::fill(app.store.clipboard, "0:90 40 40");
  test::fill(app.store.songEvents,
             "0:90 3C 40, 100:90 3E 40, 200:80 3C 40, 300:80 3E 00, 400:B0 07 40");
  app.selection = Selection{0, 3200, 7 * 0x3C, 7 * 0x3C + 1, 0};
  selectInRectangle(app.store, app.selection);
  press(Qt::Key_Delete);
  EXPECT_EQ(test::dump(app.store.songEvents), "100:90 3E 40, 300:80 3E 00, 400:B0 07 40");
  EXPECT_EQ(test::dump(app.store.clipboard), "0:90 40 40");
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3C 40, 100:90 3E 40, 200:80 3C 40, 300:80 3E 00, 400:B0 07 40");
}

TEST_F(ShortcutsTest, OpenRecentListsTheOpenedFilesAndADroppedFileOpensAsOpenDoes) {
  window.setCommandHandler([this](CommandId id, int notification, int index) {
    dispatchCommand(app, ui, id, notification, index);
  });
  QAction* first = window.menuAction(CommandId::OpenRecent1);
  EXPECT_FALSE(first->isVisible());
  const QString song = QStringLiteral(SONVEL_TEST_DATA "/sample.mid");

  // The drop: a MIDI file opens without a dialog; another kind of file is refused.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(song)});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  EXPECT_GT(app.store.songEvents.count, 0);
  EXPECT_EQ(app.shell.recentFiles, std::vector<std::string>{song.toStdString()});
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile("/tmp/notes.txt")});
  QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  refused.ignore();
  QCoreApplication::sendEvent(&window, &refused);
  EXPECT_FALSE(refused.isAccepted());

  // Opened files come first, once each, eight at most.
  for (int i = 0; i < 9; ++i) rememberRecentFile(app.shell, "/songs/" + std::to_string(i) + ".mid");
  rememberRecentFile(app.shell, "/songs/3.mid");
  QMenu* file = window.menuBar()->actions().first()->menu();
  emit file->aboutToShow();
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->text(), "&1 /songs/3.mid");
  EXPECT_EQ(window.menuAction(CommandId::OpenRecent2)->text(), "&2 /songs/8.mid");
  EXPECT_EQ(window.menuAction(CommandId::OpenRecent8)->text(), "&8 /songs/1.mid");

  // Choosing an entry opens that file, without a dialog.
  app.shell.recentFiles[1] = song.toStdString();
  test::fill(app.store.songEvents, "");
  beginDocument(app, "");  // nothing unsaved: no question before the open
  window.menuAction(CommandId::OpenRecent2)->trigger();
  EXPECT_GT(app.store.songEvents.count, 0);
  EXPECT_EQ(app.shell.recentFiles.front(), song.toStdString());
}

}  // namespace
}  // namespace sonvel
