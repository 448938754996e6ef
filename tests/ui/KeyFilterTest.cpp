// Keys as the window receives them: the mapping to virtual-key codes by place, and the
// application-wide filter that takes each key once, in the main window only, stamped with the
// player's clock.

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "QtTestApp.h"
#include "app/AppState.h"
#include "edit/Clipboard.h"
#include "midiio/VirtualKeys.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"
#include "ui/KeyFilter.h"
#include "ui/KeyMapping.h"
#include "ui/MainWindow.h"

namespace sonvel {
namespace {

TEST(KeyMappingTest, CharacterKeysGoByTheirPlaceOnAUsLayout) {
  struct Case {
    uint32_t keycode;
    int vk;
  };
  // XKB keycodes: the place of Z is 52 whatever letter the layout prints on it.
  for (const Case c :
       {Case{52, VK_Z}, Case{61, VK_SLASH}, Case{39, VK_S}, Case{47, VK_SEMICOLON}, Case{24, VK_Q},
        Case{11, VK_2}, Case{19, VK_0}, Case{20, VK_MINUS}, Case{34, VK_BRACKET_LEFT},
        Case{35, VK_BRACKET_RIGHT}, Case{51, VK_BACKSLASH}, Case{22, 0}, Case{37, 0}, Case{50, 0},
        Case{9, 0}, Case{65, 0}, Case{111, 0}}) {
    EXPECT_EQ(virtualKeyOfKeycode(c.keycode), c.vk) << "keycode " << c.keycode;
  }
}

TEST(KeyMappingTest, OtherKeysGoByTheirMeaning) {
  struct Case {
    int qtKey;
    bool keypad;
    int vk;
  };
  for (const Case c :
       {Case{Qt::Key_Z, false, VK_Z}, Case{Qt::Key_7, false, VK_7}, Case{Qt::Key_At, false, VK_2},
        Case{Qt::Key_Less, false, VK_COMMA}, Case{Qt::Key_Bar, false, VK_BACKSLASH},
        Case{Qt::Key_BraceRight, false, VK_BRACKET_RIGHT}, Case{Qt::Key_7, true, VK_NUMPAD_0 + 7},
        Case{Qt::Key_Minus, true, VK_SUBTRACT}, Case{Qt::Key_Up, true, VK_UP},
        Case{Qt::Key_PageUp, false, VK_PAGE_UP}, Case{Qt::Key_Insert, false, VK_INSERT},
        Case{Qt::Key_Delete, false, VK_DELETE}, Case{Qt::Key_Control, false, VK_CONTROL},
        Case{Qt::Key_Shift, false, VK_SHIFT}, Case{Qt::Key_Eacute, false, 0}}) {
    EXPECT_EQ(virtualKeyOfQtKey(c.qtKey, c.keypad), c.vk) << std::hex << "key " << c.qtKey;
  }
}

class KeyFilterTest : public ::testing::Test {
 protected:
  KeyFilterTest() : app(256) {
    app.engine.output = &port;
    app.engine.outputOpen = true;
    app.engine.clock = &clock;
    app.transport.inputDevice = PC_KEYBOARD_INPUT;
    // A focused child, so that a key also passes the widgets after the window.
    auto* layout = new QVBoxLayout(&window);
    edit = new QLineEdit(&window);
    layout->addWidget(edit);
    installKeyHandling(app, ui, window);
    window.show();
    edit->setFocus();
  }

  QWindow* handle() { return window.windowHandle(); }
  void selectNote(const char* song) {
    test::fill(app.store.songEvents, song);
    app.selection = Selection{0, 3200, 0, PITCH_AXIS_WIDTH, 0};
    selectInRectangle(app.store, app.selection);
  }

  QApplication& qt = test::qtTestApp();  // before any widget
  test::CapturePort port;
  test::DrivenClock clock;
  test::FakeUserInterface ui;
  AppState app;
  QWidget window;
  QLineEdit* edit = nullptr;
};

TEST_F(KeyFilterTest, AKeyActsOnceThoughItPassesTheWindowAndTheWidgets) {
  selectNote("1000:90 3C 40, 1400:80 3C 00");
  QTest::keyClick(handle(), Qt::Key_Down);
  EXPECT_EQ(test::dump(app.store.songEvents), "1100:90 3C 40, 1500:80 3C 00");
  EXPECT_EQ(ui.viewRepaints, 1);

  QTest::keyPress(handle(), Qt::Key_Z);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), true);
  QCoreApplication::sendEvent(handle(), &repeat);
  QTest::keyRelease(handle(), Qt::Key_Z);
  QCoreApplication::sendPostedEvents();  // the release waits for a press that would follow it
  EXPECT_EQ(port.text(), "90 24 60, 80 24 00");
}

// X without detectable auto-repeat repeats a held key as a release and a press at once: the
// pair is dropped, and only the release that no press follows ends the note. The events go in
// without the event loop running between them, as they arrive in one batch from X.
TEST_F(KeyFilterTest, AReleaseFollowedAtOnceByAPressOfTheKeyIsARepeat) {
  auto send = [this](QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(handle(), &event);
  };
  send(QEvent::KeyPress, Qt::Key_Z);
  for (int repeat = 0; repeat < 3; ++repeat) {
    send(QEvent::KeyRelease, Qt::Key_Z);
    send(QEvent::KeyPress, Qt::Key_Z);
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(port.text(), "99 24 60");
  // Another key's press in between does not make a repeat of it.
  send(QEvent::KeyRelease, Qt::Key_Z);
  send(QEvent::KeyPress, Qt::Key_X);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(port.text(), "99 24 60, 89 24 00, 99 26 60");
  send(QEvent::KeyRelease, Qt::Key_X);
  QCoreApplication::sendPostedEvents();
  send(QEvent::KeyPress, Qt::Key_X);  // pressed again later: a new note
  EXPECT_EQ(port.text(), "99 24 60, 89 24 00, 99 26 60, 89 26 00, 99 26 60");
}

TEST_F(KeyFilterTest, CtrlAndShiftComeFromTheKeysModifiers) {
  selectNote("1000:90 3C 40, 1150:80 3C 00");
  QTest::keyPress(handle(), Qt::Key_Control, Qt::ControlModifier);
  QTest::keyClick(handle(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyRelease(handle(), Qt::Key_Control);
  EXPECT_EQ(test::dump(app.store.clipboard), "1000:90 3C 40, 1150:80 3C 00");
  QTest::keyClick(handle(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(test::dump(app.store.songEvents), "1000:90 3C 40, 1050:80 3C 00");
  // C played no note with Ctrl held; only its release sent C's note-off. Alt keys are the
  // menus' mnemonics and play nothing.
  QTest::keyClick(handle(), Qt::Key_Z, Qt::AltModifier);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(port.text(), "80 28 00");
}

TEST_F(KeyFilterTest, RecordedKeysCarryThePlayersSongTime) {
  app.transport.recording = 1;
  app.transport.recordChannel = 2;
  app.transport.baseTime = 1000;
  clock.now = 1250;
  QTest::keyPress(handle(), Qt::Key_Backslash);
  clock.now = 1400;
  QTest::keyRelease(handle(), Qt::Key_Backslash);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(test::dump(app.store.insertBuffer), "250:92 4A 60, 400:82 4A 00");
}

TEST_F(KeyFilterTest, KeysInADialogPlayNothingButAHeldKeyStillEnds) {
  QTest::keyPress(handle(), Qt::Key_Q);
  test::whenModalOpens([](QWidget* dialog) {
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Z);
    QTest::keyRelease(dialog->windowHandle(), Qt::Key_Q);
    static_cast<QDialog*>(dialog)->reject();
  });
  QDialog dialog(&window);
  dialog.exec();
  EXPECT_EQ(port.text(), "99 35 60, 89 35 00");
}

TEST_F(KeyFilterTest, LosingTheKeyboardLetsGoOfTheHeldKeys) {
  QTest::keyPress(handle(), Qt::Key_Q);
  QTest::keyPress(handle(), Qt::Key_Shift);
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(handle(), &focusOut);
  EXPECT_EQ(port.text(), "99 35 60, 89 35 00");
  // The next press of the key plays again rather than counting as an auto-repeat.
  QTest::keyPress(handle(), Qt::Key_Q);
  EXPECT_EQ(port.text(), "99 35 60, 89 35 00, 99 35 60");
}

TEST(KeyFilterMainWindowTest, TheMainWindowsKeysPlayUntilAMenuIsOpen) {
  test::qtTestApp();
  test::CapturePort port;
  test::FakeUserInterface ui;
  AppState app(256);
  app.engine.output = &port;
  app.engine.outputOpen = true;
  app.transport.inputDevice = PC_KEYBOARD_INPUT;
  MainWindow window(app, ui);
  installKeyHandling(app, ui, window);
  window.show();
  QTest::keyClick(window.windowHandle(), Qt::Key_Z);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(port.text(), "99 24 60, 89 24 00");

  // An open menu has the keys to itself.
  QMenu* menu = window.menuBar()->actions().first()->menu();
  ASSERT_NE(menu, nullptr);
  menu->popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_EQ(QApplication::activePopupWidget(), menu);
  QTest::keyClick(window.windowHandle(), Qt::Key_X);
  menu->close();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(port.text(), "99 24 60, 89 24 00");
}

}  // namespace
}  // namespace sonvel
