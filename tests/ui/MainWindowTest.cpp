// The main window on the offscreen platform: layout, buttons and menu items reaching their
// commands, check marks, the pickers, the mouse, wheel and scrollbar, painting, the boxes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <tuple>
#include <vector>

#include "QtTestApp.h"
#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/MenuTable.h"
#include "app/OpenCommand.h"
#include "support/EngineFakes.h"
#include "support/SongText.h"
#include "ui/MainWindow.h"
#include "ui/QtUserInterface.h"

namespace sonvel {
namespace {

using test::fill;
using test::qtTestApp;
using test::whenModalOpens;

// Each test gets a window bound to its own AppState and QtUserInterface, and the constructor ties
// that interface to this window with attach. The unchanged-window case near the end repeats the
// same step for its own pair.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { ui.attach(&window); }

  // Records what the window sends instead of running it.
  void recordCommands() {
    // Replaces dispatch with a recorder, so a test checks which id, notification and index a
    // control sends without any command changing AppState.
    window.setCommandHandler([this](CommandId id, int notification, int index) {
      sent.emplace_back(id, notification, index);
    });
  }
  // Runs the real command dispatch.
  void dispatchForReal() {
    // Routes every command through dispatchCommand with this fixture's app and ui, so effects on
    // state and on the window, such as check marks and scroll position, can be checked.
    window.setCommandHandler([this](CommandId id, int notification, int index) {
      dispatchCommand(app, ui, id, notification, index);
    });
  }

  void mouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    const QPointF at(x, y);
    // Press and move report the button as held, and a release reports none held, as Qt does for a
    // real release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    // Coordinates are in client-area pixels; the global position is mapped from the client area so
    // that both positions agree.
    QMouseEvent event(type, at, window.clientArea()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window.clientArea(), &event);
  }
  void wheel(QWidget* target, int delta) {
    // Always aimed at point (5, 5) of the target with only a vertical angle delta; one notch is
    // 120 in Qt's units, and WheelAndScrollbarMoveTheView shows one notch moving the view by 30
    // steps.
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
  }

  // Declared first, so it is initialised before app, ui and window, which are built in declaration
  // order; the window takes app and ui by reference, so they must precede it.
  QApplication& qt = qtTestApp();  // before any widget
  AppState app{4096};
  QtUserInterface ui;
  MainWindow window{app, ui};
  // The (id, notification, index) tuples collected by recordCommands, cleared by tests between
  // checks.
  std::vector<std::tuple<CommandId, int, int>> sent;
};

// The places are written out in pixels, not in the layout's constants, so that a change of a
// constant shows here as a moved control.
TEST_F(MainWindowTest, ClientAreaAndControlsLieWhereTheLayoutPutsThem) {
  EXPECT_EQ(window.windowTitle(), "Sonvel");
  EXPECT_EQ(window.clientArea()->size(), QSize(920, 608));
  // Equal minimum and maximum sizes fix the window at one size.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());  // not resizable
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  // Buttons are 32 px apart within a group, with 4 px more between groups: SaveAs sits at 64, so
  // Cut starts at 64 + 32 + 4 = 100.
  const std::pair<CommandId, int> buttons[] = {
      {CommandId::New, 0},         {CommandId::Open, 32},         {CommandId::SaveAs, 64},
      {CommandId::Cut, 100},       {CommandId::Copy, 132},        {CommandId::Paste, 164},
      {CommandId::Play, 200},      {CommandId::Record, 232},      {CommandId::Stop, 264},
      {CommandId::EditDrums, 300}, {CommandId::SelectInput, 332}, {CommandId::Zoom, 364},
  };
  for (auto [id, x] : buttons) {
    ASSERT_NE(window.button(id), nullptr) << static_cast<int>(id);
    EXPECT_EQ(window.button(id)->geometry(), QRect(x, 0, 32, 32)) << static_cast<int>(id);
    EXPECT_FALSE(window.button(id)->icon().isNull()) << static_cast<int>(id);
    EXPECT_FALSE(window.button(id)->icon().pixmap(32, 32).isNull()) << static_cast<int>(id);
  }
  // The pickers sit to the right of their labels at 400 and 564, checked at the end of this test.
  EXPECT_EQ(window.channelPicker()->geometry().topLeft(), QPoint(436, 0));
  EXPECT_EQ(window.instrumentPicker()->geometry().topLeft(), QPoint(604, 0));
  EXPECT_EQ(window.channelPicker()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(window.instrumentPicker()->focusPolicy(), Qt::NoFocus);
  // The scrollbar is 24 px wide at x 896, so it ends at the client area's right edge (896 + 24 =
  // 920) and starts below the 32 px toolbar row.
  EXPECT_EQ(window.measureScrollbar()->geometry(), QRect(896, 32, 24, 512));
  EXPECT_EQ(window.measureScrollbar()->maximum(), MIN_SCROLL_MAX);
  // The note view fills the rest: 32 + 576 = 608, the client area's full height, and it ends where
  // the scrollbar begins.
  EXPECT_EQ(window.noteView()->geometry(), QRect(0, 32, 896, 576));
  QStringList labels;
  for (QLabel* label : window.clientArea()->findChildren<QLabel*>()) {
    // Each label is kept as "text@x", so one string checks both its text and its position.
    labels << QString("%1@%2").arg(label->text()).arg(label->x());
  }
  EXPECT_TRUE(labels.contains("Chan@400")) << labels.join(" ").toStdString();
  EXPECT_TRUE(labels.contains("Instr@564")) << labels.join(" ").toStdString();
}

TEST_F(MainWindowTest, EveryButtonAndMenuItemSendsItsId) {
  recordCommands();
  for (CommandId id :
       {CommandId::New, CommandId::Open, CommandId::SaveAs, CommandId::Cut, CommandId::Copy,
        CommandId::Paste, CommandId::Play, CommandId::Record, CommandId::Stop, CommandId::EditDrums,
        CommandId::SelectInput, CommandId::Zoom}) {
    sent.clear();
    // Every toolbar button sends notification 0 and index -1.
    QTest::mouseClick(window.button(id), Qt::LeftButton);
    EXPECT_EQ(sent, (std::vector<std::tuple<CommandId, int, int>>{{id, 0, -1}}))
        << static_cast<int>(id);
  }

  // Walks the menu table: every item is in the menus with its text, mnemonic and state.
  int items = 0;
  // Held in a std::function, so the lambda can call itself for submenus.
  std::function<void(std::span<const MenuItem>)> walk = [&](std::span<const MenuItem> menu) {
    for (const MenuItem& item : menu) {
      // A submenu is walked first and then passed over by the next check, because only Command
      // items are counted and triggered.
      if (item.kind == MenuItemKind::Submenu) walk(item.children);
      if (item.kind != MenuItemKind::Command) continue;
      ++items;
      QAction* action = window.menuAction(item.id);
      ASSERT_NE(action, nullptr) << static_cast<int>(item.id);
      if (!action->isVisible()) continue;  // Open Recent's entries, while there are no files
      ASSERT_NE(action, nullptr) << static_cast<int>(item.id);
      EXPECT_EQ(action->text().toStdString(), item.text);
      EXPECT_EQ(action->isEnabled(), item.enabled) << static_cast<int>(item.id);
      EXPECT_EQ(action->isCheckable(), item.checkable) << static_cast<int>(item.id);
      EXPECT_EQ(action->isChecked(), item.checkedAtStart) << static_cast<int>(item.id);
      sent.clear();
      action->trigger();
      // A disabled item must still be drawn in the active text colour, so the palette of the menu
      // holding the action is compared.
      if (!item.enabled) {
        // "&Patch Change" is drawn like the other items although it cannot be chosen.
        auto* menu = qobject_cast<QMenu*>(action->associatedObjects().value(0));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->palette().color(QPalette::Disabled, QPalette::Text),
                  menu->palette().color(QPalette::Active, QPalette::Text));
      }
      const size_t expected = item.enabled ? 1 : 0;  // "&Patch Change" cannot be chosen
      ASSERT_EQ(sent.size(), expected) << static_cast<int>(item.id);
      if (expected) {
        EXPECT_EQ(std::get<0>(sent[0]), item.id);
      }
    }
  };
  walk(mainMenu());
  // A floor on the number of command items, so a walk that stopped early or found an empty table
  // fails.
  EXPECT_GT(items, 50);
  QStringList titles;
  for (QAction* top : window.menuBar()->actions()) titles << top->text();
  // The top-level menus must appear in exactly this order.
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Midi", "&Help"}));
}

TEST_F(MainWindowTest, CheckMarksFollowTheirFlagsOnly) {
  recordCommands();  // nothing changes the flags
  // The mark toggles even though the recorder runs nothing, since a checkable action flips its own
  // state on trigger.
  window.menuAction(CommandId::Metronome)->trigger();
  EXPECT_TRUE(window.menuAction(CommandId::Metronome)->isChecked());

  dispatchForReal();
  // Zoom from the menu sets the flag and the mark; the button then clears both, so menu and button
  // share one flag.
  window.menuAction(CommandId::Zoom)->trigger();
  EXPECT_EQ(app.view.zoomed, 1);
  EXPECT_TRUE(window.menuAction(CommandId::Zoom)->isChecked());
  QTest::mouseClick(window.button(CommandId::Zoom), Qt::LeftButton);
  EXPECT_EQ(app.view.zoomed, 0);
  EXPECT_FALSE(window.menuAction(CommandId::Zoom)->isChecked());

  // Choosing pitch wheel after mod wheel clears mod wheel's mark and flag: the two mouse actions
  // exclude each other.
  window.menuAction(CommandId::MouseModWheel)->trigger();
  window.menuAction(CommandId::MousePitchWheel)->trigger();
  EXPECT_TRUE(window.menuAction(CommandId::MousePitchWheel)->isChecked());
  EXPECT_FALSE(window.menuAction(CommandId::MouseModWheel)->isChecked());
  EXPECT_EQ(app.view.mouseActionPitchWheel, 1);
  EXPECT_EQ(app.view.mouseActionModWheel, 0);
}

TEST_F(MainWindowTest, PickersShowTheChannelAndItsProgram) {
  EXPECT_EQ(window.channelPicker()->count(), 16);
  // The channel picker starts on index 9, shown as "Drums".
  EXPECT_EQ(window.channelPicker()->currentIndex(), 9);
  EXPECT_EQ(window.channelPicker()->currentText(), "Drums");
  EXPECT_EQ(window.instrumentPicker()->count(), 128);
  EXPECT_EQ(window.instrumentPicker()->currentIndex(), -1);  // none until a channel is chosen
  EXPECT_EQ(window.instrumentPicker()->itemText(127), "Gun Shot");
  // Each instrument item stores its own row as its data.
  EXPECT_EQ(window.instrumentPicker()->itemData(46).toInt(), 46);

  recordCommands();
  // The activated signals are emitted directly, standing in for a user's pick; each sends
  // PICKER_SELECTION_CHANGED with the chosen row as its index.
  window.channelPicker()->activated(3);
  window.instrumentPicker()->activated(46);
  EXPECT_EQ(sent, (std::vector<std::tuple<CommandId, int, int>>{
                      {CommandId::ChannelPicker, PICKER_SELECTION_CHANGED, 3},
                      {CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED, 46}}));

  dispatchForReal();
  // Program 46 is stored for channel 3 before the channel is picked, so the instrument picker must
  // follow it and show item 46's text.
  app.channelPrograms[3] = 46;
  window.channelPicker()->setCurrentIndex(3);
  window.channelPicker()->activated(3);
  EXPECT_EQ(app.selection.currentChannel, 3);
  EXPECT_EQ(window.instrumentPicker()->currentText(), "Harp");
  window.instrumentPicker()->setCurrentIndex(6);
  // Picking instrument row 6 writes program 6 into the current channel, 3.
  window.instrumentPicker()->activated(6);
  EXPECT_EQ(app.channelPrograms[3], 6);

  // Open, each list drops below its box and ends above client row 400: the 16 channels fit,
  // the 128 instruments scroll.
  window.show();
  // The popups need a mapped window before their geometry can be measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (QComboBox* picker : {window.channelPicker(), window.instrumentPicker()}) {
    picker->showPopup();
    QWidget* list = picker->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    // The list's top-left is mapped through global coordinates into client-area coordinates, so it
    // can be compared with the picker's geometry and with row 400.
    const int top = window.clientArea()->mapFromGlobal(list->mapToGlobal(QPoint(0, 0))).y();
    EXPECT_GE(top, picker->geometry().bottom());
    EXPECT_LE(top + list->height(), 400);
    // A scrollbar shows only when there are more than 16 entries: none for the 16 channels, one
    // for the 128 instruments.
    EXPECT_EQ(picker->view()->verticalScrollBar()->isVisible(), picker->count() > 16);
    picker->hidePopup();
  }
}

TEST_F(MainWindowTest, MouseDragsSelectAndScroll) {
  // Four notes start at 6400, 9600, 12800 and 16000, so their note-ons are events 0, 2, 4 and 6.
  fill(app.store.songEvents,
       "6400:99 3C 40, 6500:89 3C 00, 9600:99 3C 40, 9700:89 3C 00,"
       " 12800:99 3C 40, 12900:89 3C 00, 16000:99 3C 40, 16100:89 3C 00");
  // From measure 3 into measure 5, straight down at key 60's column.
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, 420, VIEW_TOP + 100);
  mouse(QEvent::MouseMove, Qt::LeftButton, 420, VIEW_TOP + 170);
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 420, VIEW_TOP + 170);
  // The selection runs from 9600 to 16000 and takes events 2 and 4; the note-on at 16000, event 6,
  // lies on the end and is left out.
  EXPECT_EQ(app.selection.selectionStart, 9600);
  EXPECT_EQ(app.selection.selectionEnd, 16000);
  EXPECT_EQ(app.store.selectedNotes, (std::vector<int32_t>{2, 4}));

  // Zoomed: single steps.
  app.view.zoomed = 1;
  // The offset is written as 4 rows times 7 plus 2, and the selection start lands on 700.
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, 10, VIEW_TOP + 4 * 7 + 2);
  EXPECT_EQ(app.selection.selectionStart, 700);
  // Auto-scroll over the label strip, and the scrollbar follows.
  mouse(QEvent::MouseMove, Qt::LeftButton, 10, 560);
  mouse(QEvent::MouseMove, Qt::LeftButton, 10, 560);
  EXPECT_EQ(app.view.scrollStep, 16);
  EXPECT_EQ(window.measureScrollbar()->value(), 16);
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 10, 560);
  // The release ends the drag and clears the dragging flag.
  EXPECT_EQ(app.view.dragging, 0);

  // The velocity drag: rows 32 and 288.
  app.store.selectedNotes = {2};
  mouse(QEvent::MouseButtonPress, Qt::RightButton, 10, 32);
  mouse(QEvent::MouseMove, Qt::RightButton, 10, 32);
  // Only the message's top byte changes with the row: 0x7F at row 32 and 0x3F at row 288, while
  // the low bytes 0x3C99 stay.
  EXPECT_EQ(app.store.songEvents[2].message, 0x7F3C99u);
  mouse(QEvent::MouseMove, Qt::RightButton, 10, 288);
  EXPECT_EQ(app.store.songEvents[2].message, 0x3F3C99u);
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, 10, 288);
  // Releasing the right button clears its flag.
  EXPECT_EQ(app.view.rightButtonDown, 0);
}

TEST_F(MainWindowTest, WheelAndScrollbarMoveTheView) {
  app.view.scrollStep = 100;
  window.repaintView();
  // One notch up moves the view back 30 steps (100 to 70), and one notch down moves it forward 30
  // (70 to 100).
  wheel(window.clientArea(), 120);
  EXPECT_EQ(app.view.scrollStep, 70);
  wheel(window.measureScrollbar(), -120);  // also over the scrollbar: the same rule
  EXPECT_EQ(app.view.scrollStep, 100);
  // The wheel over a picker still scrolls the view and leaves the channel at index 9.
  wheel(window.channelPicker(), 120);  // and the pickers do not change channel
  EXPECT_EQ(app.view.scrollStep, 70);
  EXPECT_EQ(window.channelPicker()->currentIndex(), 9);
  EXPECT_EQ(window.measureScrollbar()->value(), 70);

  QScrollBar* bar = window.measureScrollbar();
  // A single step is 4: 70 + 4 = 74, and two steps back give 66.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(app.view.scrollStep, 74);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(app.view.scrollStep, 66);
  // Page steps and jumps to the maximum leave both the view and the bar at 66.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(app.view.scrollStep, 66);
  EXPECT_EQ(bar->value(), 66);
  // Dragging the thumb sets the step directly to the slider's position.
  bar->setSliderPosition(2000);
  bar->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(app.view.scrollStep, 2000);

  // The bar's own menu: "Scroll here" puts the thumb under the pointer and the view follows.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Queued with a zero delay so it runs inside the context menu's own event loop; it picks the
  // first entry, "Scroll here", with Return.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->setActiveAction(menu->actions().first());
    QTest::keyClick(menu, Qt::Key_Return);
  });
  const QPoint near(12, 20);
  // The menu is asked for at (12, 20) in the bar's own coordinates, near its top.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, near, bar->mapToGlobal(near));
  QCoreApplication::sendEvent(bar, &menuEvent);
  // The thumb moves toward the pointer near the top, so the value drops below 2000, and the view
  // takes the same value.
  EXPECT_LT(bar->value(), 2000);
  EXPECT_EQ(app.view.scrollStep, bar->value());

  // A left or middle click in a page area changes nothing.
  const int32_t before = app.view.scrollStep;
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
    // A click at the centre of the area below the thumb must change nothing.
    QTest::mouseClick(bar, button, Qt::NoModifier,
                      test::scrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
    EXPECT_EQ(app.view.scrollStep, before) << button;
    EXPECT_EQ(bar->value(), before) << button;
  }
}

TEST_F(MainWindowTest, WithoutAnOutputTheViewIsDrawnAndPlaySaysWhereToChooseOne) {
  dispatchForReal();
  // A precondition: no devices are ready, which is the case this test needs.
  ASSERT_EQ(app.transport.devicesReady, 0);
  fill(app.store.songEvents, "0:99 24 64, 1000:89 24 00");
  // The backdrops are built before the window is shown, so the first paint has something to draw
  // from.
  window.buildBackdrops();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.noteView()->repaint();
  // Background colour at client point (3, 100).
  EXPECT_EQ(window.canvas().clientPixel(3, 100) & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(window.canvas().clientPixel(254, 35) & 0xFFFFFF, 0x006400u);  // the note's fill
  const QImage shown = window.noteView()->grab().toImage();
  // The grab is in the note view's own coordinates, which start 32 rows lower, so client row 100
  // is the view's row 68.
  EXPECT_EQ(shown.pixel(3, 100 - 32) & 0xFFFFFF, 0x204060u);

  for (CommandId id : {CommandId::Play, CommandId::Record}) {
    QStringList seen;
    whenModalOpens([&](QWidget* box) {
      ASSERT_NE(box, nullptr);
      seen << box->windowTitle();
      for (QLabel* label : box->findChildren<QLabel*>()) seen << label->text();
      box->close();
    });
    // Play and Record each show the warning box, and neither starts playback.
    window.menuAction(id)->trigger();
    EXPECT_TRUE(seen.contains("Sonvel Warning")) << static_cast<int>(id);
    EXPECT_TRUE(seen.contains("No MIDI output is open. Choose one with Midi > Select Output."))
        << seen.join("|").toStdString();
    EXPECT_EQ(app.transport.playing, 0);
  }
}

TEST_F(MainWindowTest, StatusLineSitsInTheFreePartOfTheToolbarRow) {
  ui.showStatus("Output \"Keys\" not found");
  QLabel* line = window.statusLine();
  // The line ends at column 919, the client area's last column of 920.
  EXPECT_EQ(line->geometry().left(), 736);
  EXPECT_EQ(line->geometry().right(), 919);
  // The full message is also the line's tooltip.
  EXPECT_EQ(line->toolTip(), "Output \"Keys\" not found");
  // An empty message clears the line.
  ui.showStatus("");
  EXPECT_TRUE(line->text().isEmpty());
}

TEST_F(MainWindowTest, AboutBoxAndMessageBoxesShowTheirTexts) {
  dispatchForReal();
  QStringList seen;
  whenModalOpens([&](QWidget* box) {
    ASSERT_NE(box, nullptr);
    seen << box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>()) seen << label->text();
    box->close();
  });
  window.menuAction(CommandId::About)->trigger();
  EXPECT_TRUE(seen.contains("About"));
  EXPECT_TRUE(seen.contains("Sonvel Version 2.0"));
  EXPECT_TRUE(seen.contains("Song Info:"));
  // The command count is 0 for the empty song.
  EXPECT_TRUE(seen.contains("Total # of Commands: 0 Max 524288"));

  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption, text;
  whenModalOpens([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    caption = box->windowTitle();
    text = box->text();
    box->accept();
  });
  ui.showMessage(
      {"No MIDI input devices found. Use PC keyboard.", "Sonvel Warning", MessageIcon::Warning});
  // MessageIcon::Warning is shown with Qt's warning icon.
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(caption, "Sonvel Warning");
  EXPECT_EQ(text, "No MIDI input devices found. Use PC keyboard.");

  // The Yes/No question takes only Yes or No: Escape and the close box leave it open.
  for (const char* button : {"&No", "&Yes"}) {
    bool stillOpen = false;
    whenModalOpens([&](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Done Recording");
      // Escape and then the close box are both tried; stillOpen is read after both, so the box
      // must have survived each.
      QTest::keyClick(box, Qt::Key_Escape);
      box->close();
      stillOpen = box->isVisible();
      for (QAbstractButton* choice : box->buttons()) {
        // Only the button whose text matches the case is clicked, giving the answer.
        if (choice->text() == button) choice->click();
      }
    });
    const bool answer = ui.askYesNo("Do you want to keep the recording?", "Done Recording");
    EXPECT_TRUE(stillOpen) << button;
    // The answer is true only for "&Yes".
    EXPECT_EQ(answer, QString(button) == "&Yes");
  }
}

// The names a file dialog lists, once it has listed at least `atLeast` of them (or waited 3 s).
QStringList namesListed(QFileDialog& dialog, int atLeast) {
  QStringList names;
  // The list is found by its object name "listView"; without it the function returns the single
  // entry "no list", which fails any expected comparison.
  auto* list = dialog.findChild<QAbstractItemView*>("listView");
  if (list == nullptr) return {"no list"};
  // Rows are counted under the view's root index, which is the folder being shown.
  auto rows = [list] { return list->model()->rowCount(list->rootIndex()); };
  // The dialog's model fills the list in the background, so rows may arrive after the dialog
  // opens; on timeout "(too few)" is added to the names so the mismatch shows in the failure.
  if (!QTest::qWaitFor([&] { return rows() >= atLeast; }, 3000)) names << "(too few)";
  for (int row = 0; row < rows(); ++row) {
    names << list->model()->index(row, 0, list->rootIndex()).data().toString();
  }
  return names;
}

TEST_F(MainWindowTest, FileDialogsAskWithTitleFiltersAndDefaultExtension) {
  QTemporaryDir folder;
  const QString existing = folder.filePath("song.mid");
  // Four MIDI names that differ in case and extension, and one text file that the first filter
  // must hide.
  for (const char* name : {"song.mid", "LOUD.MID", "words.kar", "Long.Midi", "notes.txt"}) {
    QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
  }
  FileDialogRequest request = openFileRequest(existing.toStdString());
  QStringList filters;
  QString title;
  QStringList shown;
  whenModalOpens([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    // The first filter shows every MIDI kind, whatever the case of its name.
    shown = namesListed(*dialog, 4);
    dialog->selectFile(existing);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
  });
  EXPECT_EQ(ui.choosePath(request), existing.toStdString());
  EXPECT_EQ(title, "Open Midi File");
  EXPECT_EQ(filters, (QStringList{"MIDI files (*.mid *.midi *.kar)", "MIDI Files (*.mid *.midi)",
                                  "Karaoke Files (*.kar)"}));
  shown.sort();
  // Sorted first, since the dialog's listing order is not fixed.
  EXPECT_EQ(shown, (QStringList{"LOUD.MID", "Long.Midi", "song.mid", "words.kar"}));

  // Save: a name without extension gets ".mid"; Cancel gives nothing.
  request.title = "Save Midi File";
  request.save = true;
  whenModalOpens([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(folder.filePath("new"));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
  });
  // The name "new" has no extension, so the path returned ends in ".mid".
  EXPECT_EQ(ui.choosePath(request), folder.filePath("new.mid").toStdString());
  whenModalOpens([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
  // A rejected dialog yields nullopt.
  EXPECT_EQ(ui.choosePath(request), std::nullopt);
}

TEST_F(MainWindowTest, ExitShutsDownOnceAndHelpLiesBesideTheProgram) {
  dispatchForReal();
  int shutdowns = 0;
  window.setShutdownHandler([&] { ++shutdowns; });
  window.buildBackdrops();
  window.show();
  window.menuAction(CommandId::Exit)->trigger();
  // Exit hides the window and runs the shutdown handler.
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(shutdowns, 1);
  EXPECT_TRUE(window.canvas().noteBackdrop.isNull());  // the backdrops are freed
  // A later close must not run the handler a second time.
  window.close();
  EXPECT_EQ(shutdowns, 1);
  // By default the help file is looked for in the program's own folder.
  EXPECT_EQ(window.helpPath(), QCoreApplication::applicationDirPath() + "/zududuvedi.dev");
}

// Help > Index: the guide from an installation's share/sonvel when none lies beside the
// program, handed to the desktop's handler, or shown in a window of ours when there is none.
TEST_F(MainWindowTest, HelpIndexOpensTheGuideInTheDesktopsHandlerOrInAWindowOfItsOwn) {
  dispatchForReal();
  const QString beside = QCoreApplication::applicationDirPath() + "/zududuvedi.dev";
  // A precondition: with no file beside the program, helpPath falls back to the share folder.
  ASSERT_FALSE(QFile::exists(beside));
  QDir share(QCoreApplication::applicationDirPath() + "/../share/sonvel");
  ASSERT_TRUE(share.mkpath("."));
  const QString installed = share.filePath("zududuvedi.dev");
  // Any leftover is removed first, because QFile::copy does not overwrite an existing file.
  QFile::remove(installed);
  ASSERT_TRUE(QFile::copy(SONVEL_SOURCE_DIR "/src/ui/help/zududuvedi.dev", installed));
  // The canonical path resolves the "..", so it matches helpPath's answer.
  EXPECT_EQ(window.helpPath(), QFileInfo(installed).canonicalFilePath());

  std::vector<QUrl> handed;
  // An opener that reports success must receive the help file's URL, and no help window is made.
  window.setUrlOpener([&](const QUrl& url) {
    handed.push_back(url);
    return true;
  });
  window.menuAction(CommandId::HelpIndex)->trigger();
  EXPECT_EQ(handed, std::vector<QUrl>{QUrl::fromLocalFile(window.helpPath())});
  EXPECT_EQ(window.findChild<QDialog*>("helpWindow"), nullptr);

  // When the opener fails, the program shows the guide in its own dialog named "helpWindow".
  window.setUrlOpener([](const QUrl&) { return false; });
  window.menuAction(CommandId::HelpIndex)->trigger();
  auto* help = window.findChild<QDialog*>("helpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->findChild<QPlainTextEdit*>()->toPlainText().startsWith("SONVEL USER GUIDE"));
  help->close();
  // The copied guide is removed so later runs start from the same state.
  QFile::remove(installed);
}

// "Save changes to NAME?": each button gives its answer; Escape and the close box are Cancel.
TEST_F(MainWindowTest, SaveChangesBoxAnswersWithItsButtonsAndCancelsOtherwise) {
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> act;
    SaveChangesAnswer answer;
  };
  // Three buttons give their own answers, while Escape and the close box give Cancel.
  const Case cases[] = {
      {"save", [](QMessageBox* b) { b->button(QMessageBox::Save)->click(); },
       SaveChangesAnswer::Save},
      {"discard", [](QMessageBox* b) { b->button(QMessageBox::Discard)->click(); },
       SaveChangesAnswer::Discard},
      {"cancel", [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); },
       SaveChangesAnswer::Cancel},
      {"escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
       SaveChangesAnswer::Cancel},
      {"close box", [](QMessageBox* b) { b->close(); }, SaveChangesAnswer::Cancel},
  };
  for (const Case& c : cases) {
    QString title, text;
    whenModalOpens([&](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      c.act(box);
    });
    // The name passed in is the one shown in the question.
    EXPECT_EQ(ui.askSaveChanges("song.mid"), c.answer) << c.what;
    EXPECT_EQ(title, "Sonvel");
    EXPECT_EQ(text, "Save changes to song.mid?");
  }
}

// The close box with a changed song asks first: Cancel leaves the window open, Discard closes
// it. The title shows the change; an unchanged song closes without a question.
TEST_F(MainWindowTest, TheCloseBoxAsksAboutAChangedSong) {
  dispatchForReal();
  window.show();
  // Picking an instrument changes the song, and the title gains "*".
  window.instrumentPicker()->activated(40);
  EXPECT_EQ(window.windowTitle(), "Untitled* - Sonvel");
  // Cancel runs first so the window stays open for the second close; Discard then lets it close.
  for (const QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::Discard}) {
    whenModalOpens([button](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr);
      box->button(button)->click();
    });
    window.close();
    EXPECT_EQ(window.isVisible(), button == QMessageBox::Cancel);
  }
  EXPECT_EQ(app.channelPrograms[9], 40) << "Discard changes nothing but lets the window go";

  AppState fresh{4096};
  QtUserInterface freshUi;
  MainWindow unchanged{fresh, freshUi};
  freshUi.attach(&unchanged);
  unchanged.show();
  EXPECT_TRUE(unchanged.close());  // no box: a question would block here
  EXPECT_EQ(unchanged.windowTitle(), "Sonvel");
}

TEST_F(MainWindowTest, PlayLineFollowsTheSongTimeFrameByFrameUntilPlaybackEnds) {
  test::DrivenClock clock;
  app.engine.clock = &clock;
  // Marks the devices ready, so the play line is drawn.
  app.transport.devicesReady = 1;
  window.buildBackdrops();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.noteView()->repaint();
  // The command starts playback at song time 0 with the line's row set, undrawn.
  window.setCommandHandler([&](CommandId, int, int) {
    app.transport.baseTime = 5000;
    app.transport.playing = 1;
    app.view.playLineY = 32;
  });
  // Song time is the clock minus baseTime: 6000 - 5000 = 1000 ms.
  clock.now = 6000;  // song time 1000 ms: row 42
  QTest::mouseClick(window.button(CommandId::Play), Qt::LeftButton);
  // The line is the background colour inverted.
  const QRgb line = 0x204060u ^ 0xFFFFFFu;
  // The line is drawn frame by frame from a timer, so the test waits for it rather than reading at
  // once.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return (window.canvas().clientPixel(3, 42) & 0xFFFFFF) == line; }, 1000));
  // At 2000 ms the line moves to row 52: each 1000 ms moves it 10 rows down from 32.
  clock.now = 7000;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return (window.canvas().clientPixel(3, 52) & 0xFFFFFF) == line; }, 1000));
  // The row the line has left gets its background back.
  EXPECT_EQ(window.canvas().clientPixel(3, 42) & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(app.view.playLineY, 52);
  // The end of playback brings back the full picture, without the line.
  app.transport.playing = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return (window.canvas().clientPixel(3, 52) & 0xFFFFFF) == 0x204060u; }, 1000));
}

}  // namespace
}  // namespace sonvel
