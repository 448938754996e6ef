/*
 * Drives the Drum Edit dialog over a real AppState and a FakeUserInterface that answers file
 * dialogs from its queues. Each test builds a DrumEditSession over the fixture's app and ui, then
 * the dialog on that session. The dialog reads the kept selection from app.drumEditor and writes
 * step values straight into app.drumBank. The tests check the controls against the template
 * tables, the picker popups, that steps move only by dragging, that the clipboard, Clear All and
 * Load buttons refresh the sliders, and what OK and Escape leave in the bank, the song pattern and
 * the song events.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "app/AppState.h"
#include "app/DrumEditor.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"
#include "ui/DialogLayoutCheck.h"
#include "ui/DialogLayouts.h"
#include "ui/DrumEditDialog.h"
#include "ui/QtTestApp.h"

namespace sonvel {
namespace {

// The pattern picker index that shows "A", as asserted below.
constexpr int PATTERN_A = 10;
// An instrument picker index that the tests select and then check in the bank's grid.
constexpr int BASS_DRUM_2 = 9;

QPoint centreOf(QScrollBar* bar, QStyle::SubControl part) {
  return test::scrollBarPart(bar, part).center();
}

// A press on the thumb, a move to y (widget coordinates) with the button held, a release.
void dragThumb(QScrollBar* bar, int y) {
  const QPoint from = centreOf(bar, QStyle::SC_ScrollBarSlider);
  const QPoint to(from.x(), y);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
  // The move is built by hand with the left button marked as held, so the bar treats it as a drag.
  // `y` may lie outside the bar, beyond either end.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(bar->mapToGlobal(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
}

class DrumEditDialogTest : public ::testing::Test {
 protected:
  // The QApplication is made before any test body builds a widget.
  DrumEditDialogTest() : app(1024) { test::qtTestApp(); }

  template <typename T>
  T* control(DrumEditDialog& dialog, const char* name) {
    // Looks up by objectName. A missing widget records a failure and yields nullptr.
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  AppState app;
  test::FakeUserInterface ui;
};

TEST_F(DrumEditDialogTest, ControlsSitAtTheirTemplatePlaces) {
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  const DialogUnits units(dialog.font());
  EXPECT_EQ(dialog.windowTitle(), "Drum Edit");
  EXPECT_EQ(dialog.size(), units.size(drum_edit_dialog::WIDTH, drum_edit_dialog::HEIGHT));

  std::vector<DialogControl> controls;
  test::append(controls, drum_edit_dialog::PICKERS);
  test::append(controls, drum_edit_dialog::STEP_SLIDERS);
  test::append(controls, drum_edit_dialog::CONTROLS);
  test::expectControlsAsTabled(dialog, controls);
  std::vector<DialogControl> marks;
  test::append(marks, drum_edit_dialog::STEP_MARKS);
  QString markTexts;
  // The marks are static text, so they are found by their place. Their texts are joined in table
  // order.
  for (QWidget* mark : test::expectControlsAsTabled(dialog, marks)) {
    markTexts += test::textOf(mark);
  }
  EXPECT_EQ(markTexts, "v^^^v^^^") << "a v under the first step of each half measure";
  EXPECT_EQ(control<QWidget>(dialog, "step31"), dialog.stepSlider(31));
  EXPECT_EQ(control<QPushButton>(dialog, "clipModeButton")->text(),
            QString::fromStdString(session.clipModeText()));

  auto* instruments = control<QComboBox>(dialog, "instrumentPicker");
  ASSERT_EQ(instruments->count(), 61);
  EXPECT_EQ(instruments->itemText(0), "Hi Q");
  EXPECT_EQ(instruments->itemData(0).toInt(), 27);
  EXPECT_EQ(instruments->itemText(60), "Bass Drum Open");
  EXPECT_EQ(instruments->itemData(60).toInt(), 87);
  auto* patterns = control<QComboBox>(dialog, "patternPicker");
  ASSERT_EQ(patterns->count(), 32);
  EXPECT_EQ(patterns->itemText(PATTERN_A), "A");
  EXPECT_EQ(patterns->itemText(31), "V");
  // A fresh app has no pattern chosen.
  EXPECT_EQ(patterns->currentIndex(), -1) << "nothing chosen yet";
  EXPECT_EQ(dialog.stepSlider(0)->minimum(), 0);
  EXPECT_EQ(dialog.stepSlider(0)->maximum(), 127);
}

// Open, each list drops below its box and shows its visible-item count, scrolling the rest.
TEST_F(DrumEditDialogTest, PickerListsDropBelowTheirBoxesAndScroll) {
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (const char* name : {"instrumentPicker", "patternPicker"}) {
    auto* picker = control<QComboBox>(dialog, name);
    ASSERT_NE(picker, nullptr);
    picker->showPopup();
    QWidget* list = picker->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list)) << name;
    const QPoint listTop = list->mapToGlobal(QPoint(0, 0));
    // Allows one pixel of overlap between the list's top and the box's bottom edge.
    EXPECT_GE(listTop.y(), picker->mapToGlobal(QPoint(0, picker->height())).y() - 1) << name;
    const int rowHeight = picker->view()->sizeHintForRow(0);
    // The extra row allows for the popup's frame around the visible rows.
    EXPECT_LE(list->height(), rowHeight * (picker->maxVisibleItems() + 1)) << name;
    EXPECT_TRUE(picker->view()->verticalScrollBar()->isVisible()) << name;
    picker->hidePopup();
  }
}

TEST_F(DrumEditDialogTest, StepSlidersMoveOnlyByTheirThumbs) {
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  // A pattern and an instrument must be chosen, or a drag has no grid cell to write.
  control<QComboBox>(dialog, "patternPicker")->setCurrentIndex(PATTERN_A);
  control<QComboBox>(dialog, "instrumentPicker")->setCurrentIndex(BASS_DRUM_2);
  QScrollBar* slider = dialog.stepSlider(5);

  for (QStyle::SubControl part : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarAddPage}) {
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, centreOf(slider, part));
    EXPECT_EQ(slider->value(), 0) << part;
  }
  QWheelEvent wheel(QPointF(4, 30), QPointF(slider->mapToGlobal(QPoint(4, 30))), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(slider, &wheel);
  EXPECT_EQ(slider->value(), 0) << "the wheel";
  // The grid cell behind step 5 is still 0 after the clicks and the wheel.
  EXPECT_EQ(app.drumBank.drumPatterns[PATTERN_A].grid[5][BASS_DRUM_2], 0);

  // Dragging 50 pixels below the bar passes its end, so the value stops at 127. The grid cell is
  // written at once, with no OK needed.
  dragThumb(slider, slider->height() + 50);  // to the bottom
  EXPECT_EQ(slider->value(), 127);
  EXPECT_EQ(app.drumBank.drumPatterns[PATTERN_A].grid[5][BASS_DRUM_2], 127);
  for (int s = 0; s < 32; ++s) {
    if (s != 5) {
      EXPECT_EQ(dialog.stepSlider(s)->value(), 0) << s;
    }
  }
}

TEST_F(DrumEditDialogTest, ADragWithoutAnInstrumentPutsTheThumbBack) {
  // A pattern is chosen but no instrument, so the dragged thumb returns to 0 and no grid cell
  // changes.
  app.drumEditor.selectedPattern = 2;
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  dragThumb(dialog.stepSlider(0), dialog.stepSlider(0)->height());
  EXPECT_EQ(dialog.stepSlider(0)->value(), 0);
  for (int k = 0; k < DRUM_INSTRUMENTS; ++k) {
    EXPECT_EQ(app.drumBank.drumPatterns[2].grid[0][k], 0);
  }
}

TEST_F(DrumEditDialogTest, OpeningShowsTheKeptSelectionAndTheBarsOnlyDisplay) {
  app.drumEditor.selectedPattern = 3;
  app.drumEditor.selectedInstrument = 7;
  // With instrumentClipMode false, the clip mode button reads "Pattern".
  app.drumEditor.instrumentClipMode = false;
  app.drumBank.drumPatterns[3].grid[4][7] = 64;
  app.drumBank.drumPatterns[3].stepTime = 90;
  app.drumBank.drumPatterns[3].stepCount = 24;
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  EXPECT_EQ(control<QComboBox>(dialog, "patternPicker")->currentIndex(), 3);
  EXPECT_EQ(control<QComboBox>(dialog, "instrumentPicker")->currentIndex(), 7);
  EXPECT_EQ(control<QPushButton>(dialog, "clipModeButton")->text(), "Pattern");
  EXPECT_EQ(dialog.stepSlider(4)->value(), 64);

  auto* stepTime = control<QScrollBar>(dialog, "stepTimeBar");
  auto* stepCount = control<QScrollBar>(dialog, "stepCountBar");
  EXPECT_EQ(stepTime->value(), 90);
  EXPECT_EQ(stepCount->value(), 24);
  // The step time and step count bars only display values. An arrow click and a drag leave both
  // bars and the bank unchanged.
  QTest::mouseClick(stepTime, Qt::LeftButton, Qt::NoModifier,
                    centreOf(stepTime, QStyle::SC_ScrollBarAddLine));
  dragThumb(stepCount, 0);
  EXPECT_EQ(stepTime->value(), 90);
  EXPECT_EQ(stepCount->value(), 24);
  EXPECT_EQ(app.drumBank.drumPatterns[3].stepTime, 90);
  EXPECT_EQ(control<QLabel>(dialog, "msPerBeatLabel")->text(), "ms per beat 720");

  // Each click flips instrumentClipMode in the app and relabels the button.
  QTest::mouseClick(control<QPushButton>(dialog, "clipModeButton"), Qt::LeftButton);
  EXPECT_EQ(control<QPushButton>(dialog, "clipModeButton")->text(), "Instrument");
  EXPECT_TRUE(app.drumEditor.instrumentClipMode);
}

TEST_F(DrumEditDialogTest, ClipboardAndClearButtonsRefreshTheSliders) {
  app.drumEditor.selectedPattern = 1;
  app.drumEditor.selectedInstrument = 0;
  app.drumBank.drumPatterns[1].grid[2][0] = 50;
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.stepSlider(2)->value(), 50);
  // Cut empties step 2's slider, and Paste brings back its 50.
  QTest::mouseClick(control<QPushButton>(dialog, "cutButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.stepSlider(2)->value(), 0);
  QTest::mouseClick(control<QPushButton>(dialog, "pasteButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.stepSlider(2)->value(), 50);
  QTest::mouseClick(control<QPushButton>(dialog, "standardButton"), Qt::LeftButton);
  // After Standard, step 8 also shows 50.
  EXPECT_EQ(dialog.stepSlider(8)->value(), 50);

  control<QLineEdit>(dialog, "songPatternEdit")->setText("0101");
  // Clear All zeroes the sliders but leaves the song pattern text as typed.
  QTest::mouseClick(control<QPushButton>(dialog, "clearAllButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.stepSlider(8)->value(), 0);
  EXPECT_EQ(control<QLineEdit>(dialog, "songPatternEdit")->text(), "0101");
}

TEST_F(DrumEditDialogTest, OkWritesTheTypedPatternAndEscapeKeepsOnlyTheBankEdits) {
  // After OK, the event at time 0 with status 99 is gone and the note pair stays, as the final
  // dump shows.
  test::fill(app.store.songEvents, "0:99 24 40, 0:90 3C 40, 100:80 3C 00");
  app.drumEditor.selectedPattern = 0;
  app.drumEditor.selectedInstrument = BASS_DRUM_2;
  {
    DrumEditSession session(app, ui);
    DrumEditDialog dialog(session, nullptr);
    dialog.show();
    dragThumb(dialog.stepSlider(8), dialog.stepSlider(8)->height() + 50);
    auto* text = control<QLineEdit>(dialog, "songPatternEdit");
    QTest::keyClicks(text, "00");
    // Escape rejects the dialog. The dragged grid cell keeps its 127, but the typed "00" is not
    // stored and the song events are unchanged.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(app.drumBank.drumPatterns[0].grid[8][BASS_DRUM_2], 127);
  EXPECT_STREQ(app.drumBank.songPattern, "");
  EXPECT_EQ(test::dump(app.store.songEvents), "0:99 24 40, 0:90 3C 40, 100:80 3C 00");

  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  QTest::keyClicks(control<QLineEdit>(dialog, "songPatternEdit"), "0");
  QTest::mouseClick(control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_STREQ(app.drumBank.songPattern, "0");
  // OK stores the typed song pattern and rewrites the song events, giving exactly this dump.
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3C 40, 100:80 3C 00, 800:99 24 7F, 3199:89 20 00");
}

TEST_F(DrumEditDialogTest, LoadShowsTheLoadedPatternsAndSongPatternAtOnce) {
  const std::string path = ::testing::TempDir() + "drum_edit_dialog_load.vdr";
  app.drumEditor.selectedPattern = 1;
  app.drumEditor.selectedInstrument = 2;
  app.drumBank.drumPatterns[1].grid[6][2] = 77;
  std::strcpy(app.drumBank.songPattern, "1");
  DrumEditSession session(app, ui);
  DrumEditDialog dialog(session, nullptr);
  dialog.show();
  // The fake ui answers the Save file dialog with this path.
  ui.pathAnswers = {path};
  QTest::mouseClick(control<QPushButton>(dialog, "saveButton"), Qt::LeftButton);

  QTest::mouseClick(control<QPushButton>(dialog, "clearAllButton"), Qt::LeftButton);
  auto* text = control<QLineEdit>(dialog, "songPatternEdit");
  // The text is set to something else to show that Load replaces it.
  text->setText("0000");
  EXPECT_EQ(dialog.stepSlider(6)->value(), 0);
  ui.pathAnswers = {path};
  QTest::mouseClick(control<QPushButton>(dialog, "loadButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.stepSlider(6)->value(), 77);
  EXPECT_EQ(text->text(), "1");
  // One file dialog for the save and one for the load.
  EXPECT_EQ(ui.fileDialogs.size(), 2u);
}

}  // namespace
}  // namespace sonvel
