// The value, Volume Pattern, text and Select Input Device dialogs, driven as a user drives them:
// clicks on the bars' arrows, beside and on the thumbs, typing, choosing, OK and Cancel.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <variant>

#include "QtTestApp.h"
#include "edit/ValueDialog.h"
#include "midiio/TransportState.h"
#include "ui/DialogLayoutCheck.h"
#include "ui/DialogLayouts.h"
#include "ui/SelectInputDialog.h"
#include "ui/SelectOutputDialog.h"
#include "ui/TextDialog.h"
#include "ui/ValueDialog.h"
#include "ui/VolumePatternDialog.h"

namespace sonvel {
namespace {

using test::qtTestApp;
using test::scrollBarPart;
using test::whenModalOpens;

// Clicks the centre of the sub-control as the current style lays it out, so an arrow, a page area
// or the thumb is hit whatever the style's metrics.
void clickPart(QScrollBar* bar, QStyle::SubControl part) {
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, part).center());
}

// Presses the thumb, drags it by offset pixels along the bar and lets it go.
void dragThumb(QScrollBar* bar, QPoint offset) {
  const QPoint from = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
  // Moving halfway and then all the way gives the bar mouse motion while the button is held,
  // before the release at the end point.
  QTest::mouseMove(bar, from + offset / 2);
  QTest::mouseMove(bar, from + offset);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, from + offset);
}

void turnWheel(QWidget* target, int delta) {
  // Builds a vertical wheel event with angle delta `delta` and no pixel delta, and sends it
  // straight to the target. The cursor does not need to be over the widget. In these tests -120
  // raises a value by one and 120 lowers it.
  QWheelEvent wheel(QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

// Returns the first push button whose shown text matches, or nullptr when no button has that text.
QPushButton* button(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

class DialogsTest : public ::testing::Test {
 protected:
  // A QApplication must exist before any widget is built, so every test gets one first.
  void SetUp() override { qtTestApp(); }
};

// ---------------------------------------------------------------------------------------------
// Value dialog

ValueDialogSetup setupAt(ValueKind kind, int32_t start) {
  // Starts from a default SongTiming setup and then overrides the start position and its label
  // together, so the dialog opens on `start` with the matching text.
  SongTiming timing;
  ValueDialogSetup setup = valueDialogSetup(kind, timing);
  setup.start = start;
  setup.startLabel = valueLabel(kind, start);
  return setup;
}

TEST_F(DialogsTest, ValueDialogOpensWithTitleCaptionLabelAndThumb) {
  SongTiming timing;  // 100 ms per step
  ValueDialog dialog(valueDialogSetup(ValueKind::Tempo, timing), nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Paste Special");
  EXPECT_EQ(dialog.caption()->text(), "Tempo");
  EXPECT_EQ(dialog.label()->text(), "100");
  EXPECT_EQ(dialog.bar()->value(), 100);
  EXPECT_EQ(dialog.value(), 100);
}

// One click case. `value` is the bar position and `label` the text shown, and the two can differ:
// a ModifyTranspose bar at 0 shows "-24".
struct ArrowCase {
  ValueKind kind;
  int32_t start;
  QStyle::SubControl part;
  int32_t value;
  const char* label;
};

TEST_F(DialogsTest, ArrowsStopAtTheLeftEndAndWrapAtTheRightEnd) {
  // Tempo traces both ends. At 25 the left arrow leaves 25. At 200 the right arrow wraps to 25. At
  // 100 it steps to 101. Offset kinds wrap by bar position: ModifyTranspose at 48 goes to 0 and
  // shows "-24".
  const ArrowCase cases[] = {
      {ValueKind::Tempo, 25, QStyle::SC_ScrollBarSubLine, 25, "25"},
      {ValueKind::Tempo, 200, QStyle::SC_ScrollBarAddLine, 25, "25"},
      {ValueKind::Tempo, 100, QStyle::SC_ScrollBarAddLine, 101, "101"},
      {ValueKind::ModifyTranspose, 48, QStyle::SC_ScrollBarAddLine, 0, "-24"},
      {ValueKind::PasteTranspose, 24, QStyle::SC_ScrollBarSubLine, 23, "-1"},
      {ValueKind::PasteVolume, 20, QStyle::SC_ScrollBarAddLine, 0, "-10"},
      {ValueKind::Beats, 4, QStyle::SC_ScrollBarAddLine, 3, "3"},
      // Clicks beside the thumb move nothing; the label is written all the same.
      {ValueKind::Pan, 64, QStyle::SC_ScrollBarAddPage, 64, "64"},
      {ValueKind::Slide, 5, QStyle::SC_ScrollBarSubPage, 5, "5"},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << static_cast<int>(c.kind) << " from " << c.start);
    // A fresh dialog for each case keeps one click's result out of the next case.
    ValueDialog dialog(setupAt(c.kind, c.start), nullptr);
    // The bar has no geometry until it is shown, and clickPart needs the centres of its parts.
    dialog.show();
    clickPart(dialog.bar(), c.part);
    EXPECT_EQ(dialog.value(), c.value);
    EXPECT_EQ(dialog.bar()->value(), c.value);
    EXPECT_EQ(dialog.label()->text(), c.label);
  }
}

// Keys and the wheel act on the bar whichever widget has the focus: the arrows and the wheel as
// the bar's arrows (with the wrap at the right end), Home and End jump to the ends.
TEST_F(DialogsTest, KeysAndWheelMoveTheValueBar) {
  struct Case {
    ValueKind kind;
    int32_t start;
    // A key is sent to the focus widget. A wheel delta is sent to the label, not the bar.
    std::variant<Qt::Key, int> input;  // a key, or a wheel delta
    int32_t value;
    const char* label;
  };
  // Left and Up lower the value by one, and Right and Down raise it. Tempo 200 with Right wraps to
  // 25, while 25 with Left stays put. On Pan, wheel -120 takes 64 to 65 and 127 to 0. PageDown
  // does nothing.
  const Case cases[] = {
      {ValueKind::Tempo, 100, Qt::Key_Right, 101, "101"},
      {ValueKind::Tempo, 100, Qt::Key_Down, 101, "101"},
      {ValueKind::Tempo, 100, Qt::Key_Left, 99, "99"},
      {ValueKind::Tempo, 100, Qt::Key_Up, 99, "99"},
      {ValueKind::Tempo, 200, Qt::Key_Right, 25, "25"},
      {ValueKind::Tempo, 25, Qt::Key_Left, 25, "25"},
      {ValueKind::Tempo, 100, Qt::Key_Home, 25, "25"},
      {ValueKind::Tempo, 100, Qt::Key_End, 200, "200"},
      {ValueKind::PasteTranspose, 30, Qt::Key_Home, 0, "-24"},
      {ValueKind::PasteVolume, 5, Qt::Key_End, 20, "10"},
      {ValueKind::Pan, 64, -120, 65, "65"},
      {ValueKind::Pan, 64, 120, 63, "63"},
      {ValueKind::Pan, 127, -120, 0, "0"},
      {ValueKind::Pan, 64, Qt::Key_PageDown, 64, "64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << static_cast<int>(c.kind) << " from " << c.start);
    ValueDialog dialog(setupAt(c.kind, c.start), nullptr);
    dialog.show();
    // Key clicks reach the focus widget only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Falls back to the dialog when nothing holds the focus, because the test expects keys to work
    // from any widget.
    QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    if (const Qt::Key* key = std::get_if<Qt::Key>(&c.input)) {
      QTest::keyClick(focus, *key);
    } else {
      turnWheel(dialog.label(), std::get<int>(c.input));
    }
    EXPECT_EQ(dialog.value(), c.value);
    EXPECT_EQ(dialog.bar()->value(), c.value);
    EXPECT_EQ(dialog.label()->text(), c.label);
  }
}

TEST_F(DialogsTest, DraggingTheThumbSetsTheValue) {
  ValueDialog dialog(setupAt(ValueKind::Modulation, 0), nullptr);
  dialog.show();
  // Dragging by the bar's whole width carries the thumb past the right end. The value stops at 127
  // rather than wrapping.
  dragThumb(dialog.bar(), QPoint(dialog.bar()->width(), 0));
  EXPECT_EQ(dialog.value(), 127);
  EXPECT_EQ(dialog.label()->text(), "127");
}

TEST_F(DialogsTest, OkReturnsTheValueAndCancelNothing) {
  // runValueDialog blocks in its own modal loop. whenModalOpens queues this action to act on the
  // dialog once it appears, and the action ends the loop by pressing a button.
  whenModalOpens([](QWidget* w) {
    auto* dialog = qobject_cast<ValueDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    clickPart(dialog->bar(), QStyle::SC_ScrollBarAddLine);
    button(dialog, "OK")->click();
  });
  // Pan 64 plus one right-arrow click gives 65.
  EXPECT_EQ(runValueDialog(nullptr, setupAt(ValueKind::Pan, 64)), 65);

  whenModalOpens([](QWidget* w) {
    clickPart(qobject_cast<ValueDialog*>(w)->bar(), QStyle::SC_ScrollBarAddLine);
    // The bar moved before Cancel, yet nothing is returned.
    button(w, "Cancel")->click();
  });
  EXPECT_EQ(runValueDialog(nullptr, setupAt(ValueKind::Pan, 64)), std::nullopt);
}

TEST_F(DialogsTest, ATempoOutsideTheRangePassesUnchangedUntilTheBarMoves) {
  SongTiming timing;
  // 12 lies below the 25..200 Tempo range the arrow cases show. OK without touching the bar hands
  // it back unchanged.
  timing.msPerStep = 12;  // from a file
  const ValueDialogSetup setup = valueDialogSetup(ValueKind::Tempo, timing);
  whenModalOpens([](QWidget* w) { button(w, "OK")->click(); });
  EXPECT_EQ(runValueDialog(nullptr, setup), 12);

  ValueDialog dialog(setup, nullptr);
  dialog.show();
  clickPart(dialog.bar(), QStyle::SC_ScrollBarAddLine);
  // Once the arrow has moved the bar, the value comes from the bar and so falls in range. The
  // exact number is not pinned down.
  EXPECT_GE(dialog.value(), 25);
  EXPECT_LE(dialog.value(), 200);
}

// ---------------------------------------------------------------------------------------------
// Volume Pattern dialog

std::array<uint8_t, 32> patternOf(uint8_t value) {
  // All 32 steps set to one volume.
  std::array<uint8_t, 32> pattern{};
  pattern.fill(value);
  return pattern;
}

// Both dialogs stand as their template tables place them, in the units of their own font.
TEST_F(DialogsTest, ValueAndVolumePatternDialogsAreBuiltFromTheirTemplates) {
  ValueDialog value(setupAt(ValueKind::ModifyTranspose, 24), nullptr);
  EXPECT_EQ(value.size(),
            DialogUnits(value.font()).size(value_dialog::WIDTH, value_dialog::HEIGHT));
  std::vector<DialogControl> valueControls;
  test::append(valueControls, value_dialog::CONTROLS);
  const std::vector<QWidget*> made = test::expectControlsAsTabled(value, valueControls);
  // The first three widgets matched, in table order, are the caption, the bar and the label.
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(made[0], value.caption());
  EXPECT_EQ(made[1], value.bar());
  EXPECT_EQ(made[2], value.label());

  VolumePatternDialog pattern(patternOf(64), nullptr);
  EXPECT_EQ(pattern.size(), DialogUnits(pattern.font())
                                .size(volume_pattern_dialog::WIDTH, volume_pattern_dialog::HEIGHT));
  std::vector<DialogControl> patternControls;
  test::append(patternControls, volume_pattern_dialog::STEP_SLIDERS);
  test::append(patternControls, volume_pattern_dialog::CONTROLS);
  const std::vector<QWidget*> sliders = test::expectControlsAsTabled(pattern, patternControls);
  // 32 step sliders plus the two CONTROLS entries makes 34. STEP_SLIDERS is appended first, so
  // indexes 0..31 are the sliders.
  ASSERT_EQ(sliders.size(), 34u);
  EXPECT_EQ(sliders[0], pattern.slider(0));
  EXPECT_EQ(sliders[31], pattern.slider(31));
}

TEST_F(DialogsTest, StepSlidersMoveByTheirThumbsArrowKeysAndWheel) {
  VolumePatternDialog dialog(patternOf(64), nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Volume Pattern");
  QScrollBar* slider = dialog.slider(5);
  EXPECT_EQ(slider->minimum(), 1);
  EXPECT_EQ(slider->maximum(), 127);
  // The arrows and the page areas each leave 64. Step sliders move only by thumb, wheel and arrow
  // keys.
  for (auto part : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                    QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage}) {
    clickPart(slider, part);
    EXPECT_EQ(slider->value(), 64);
  }
  EXPECT_EQ(dialog.pattern(), patternOf(64));

  // The wheel and the arrow keys move the slider one step each, within its range; the other
  // keys leave it alone.
  turnWheel(slider, -120);
  EXPECT_EQ(slider->value(), 65);
  EXPECT_EQ(dialog.pattern()[5], 65);
  // Key clicks go to the slider, so it needs the focus.
  slider->setFocus();
  for (auto key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                   Qt::Key_PageDown}) {
    QTest::keyClick(slider, key);
  }
  // Up twice takes 65 to 63. Left and Down undo each other. Home, End and PageDown do nothing,
  // which leaves 63.
  EXPECT_EQ(slider->value(), 63);
  EXPECT_EQ(dialog.pattern()[5], 63);
  dialog.slider(0)->setValue(1);
  // Slider 0 sits at its minimum 1. A delta of 120, which lowers, cannot go below it.
  turnWheel(dialog.slider(0), 120);
  EXPECT_EQ(dialog.slider(0)->value(), 1);
  // Puts step 5 back at 64 so the drag below starts from a known value.
  dialog.slider(5)->setValue(64);

  // Down is louder: the bottom of the bar is 127.
  dragThumb(slider, QPoint(0, slider->height()));
  EXPECT_EQ(slider->value(), 127);
  EXPECT_EQ(dialog.pattern()[5], 127);
  // The neighbouring step keeps its 64.
  EXPECT_EQ(dialog.pattern()[4], 64);
}

TEST_F(DialogsTest, VolumePatternOkWritesTheThumbsAndCancelNothing) {
  auto dragFirstToTop = [](QWidget* w) {
    auto* dialog = qobject_cast<VolumePatternDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Dragging up by the slider's own height reaches the top, which is 1 because down is louder.
    dragThumb(dialog->slider(0), QPoint(0, -dialog->slider(0)->height()));
  };
  // A step without a note (0) that no thumb touched keeps its 0.
  std::array<uint8_t, 32> pattern = patternOf(0);
  // Only step 0 has a note. Its thumb goes to the top, so it ends at 1, while the untouched zero
  // steps stay 0 even though a slider's minimum is 1.
  pattern[0] = 80;
  whenModalOpens([&](QWidget* w) {
    dragFirstToTop(w);
    button(w, "OK")->click();
  });
  // OK returns true and writes the thumbs into the array passed in.
  ASSERT_TRUE(runVolumePatternDialog(nullptr, pattern));
  std::array<uint8_t, 32> expected = patternOf(0);
  expected[0] = 1;
  EXPECT_EQ(pattern, expected);

  pattern = patternOf(80);
  whenModalOpens([&](QWidget* w) {
    dragFirstToTop(w);
    button(w, "Cancel")->click();
  });
  // Cancel returns false and leaves the array at 80 despite the drag.
  EXPECT_FALSE(runVolumePatternDialog(nullptr, pattern));
  EXPECT_EQ(pattern, patternOf(80));
}

// A right click on a bar would offer "Scroll here", which moves a bar past the dialogs' rules.
TEST_F(DialogsTest, BarsHaveNoMenuOfTheirOwn) {
  ValueDialog valueDialog(setupAt(ValueKind::Pan, 64), nullptr);
  VolumePatternDialog patternDialog(patternOf(64), nullptr);
  for (QScrollBar* bar : {valueDialog.bar(), patternDialog.slider(0)}) {
    bar->window()->show();
    bool menuShown = false;
    // The zero-length timer runs inside processEvents below. If a popup opened, it records that
    // and closes it, so the test does not wait on a menu.
    QTimer::singleShot(0, [&menuShown] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        menuShown = true;
        popup->close();
      }
    });
    // A mouse-reason context menu event, sent straight to the bar as a right click would be.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &click);
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
  }
}

// ---------------------------------------------------------------------------------------------
// Text dialog

TEST_F(DialogsTest, TextDialogKeepsThirtyOneCharactersOfAFortyCharacterEntry) {
  // Forty characters, nine more than the dialog keeps.
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  whenModalOpens([&](QWidget* w) {
    auto* dialog = qobject_cast<TextDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Edit Lyric");
    EXPECT_EQ(dialog->editBox()->text(), "la");
    EXPECT_EQ(dialog->focusWidget(), dialog->editBox());
    dialog->editBox()->clear();
    QTest::keyClicks(dialog->editBox(), QString::fromStdString(forty));
    button(dialog, "OK")->click();
  });
  // runTextDialog returns only the first 31 characters typed.
  EXPECT_EQ(runTextDialog(nullptr, "Edit Lyric", "la"), forty.substr(0, 31));
}

TEST_F(DialogsTest, TextDialogCancelReturnsNothingAndBytesRoundTrip) {
  whenModalOpens([](QWidget* w) {
    QTest::keyClicks(qobject_cast<TextDialog*>(w)->editBox(), "xyz");
    button(w, "Cancel")->click();
  });
  EXPECT_EQ(runTextDialog(nullptr, "Edit Track Name", "Drums"), std::nullopt);

  // A name read from a file keeps its bytes through the dialog.
  const std::string latin = "Caf\xE9 \xFF";
  TextDialog dialog("Edit Track Name", latin, nullptr);
  // The Latin-1 bytes show as é and ÿ in the box, and storedText gives back the same bytes.
  EXPECT_EQ(dialog.editBox()->text(), QString::fromUtf8("Caf\u00e9 \u00ff"));
  EXPECT_EQ(dialog.storedText(), latin);
}

// ---------------------------------------------------------------------------------------------
// Select Input Device dialog

TEST_F(DialogsTest, InputListShowsDevicesThenThePcKeyboardAndOpensOnTheChoice) {
  const std::vector<InputDeviceEntry> entries = {
      {"Port A", 0}, {"Port B", 1}, {"pc keyboard", PC_KEYBOARD_INPUT}};
  struct Case {
    int16_t current;
    int selected;
  };
  // An exact match opens on that row. A current value with no entry, 7 here, opens on the pc
  // keyboard row at index 2.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{PC_KEYBOARD_INPUT, 2}, Case{7, 2}}) {
    SelectInputDialog dialog(entries, c.current, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Select Input Device");
    ASSERT_EQ(dialog.list()->count(), 3);
    EXPECT_EQ(dialog.list()->itemText(0), "Port A");
    EXPECT_EQ(dialog.list()->itemText(2), "pc keyboard");
    EXPECT_EQ(dialog.list()->currentIndex(), c.selected) << "current " << c.current;
  }
  SelectInputDialog dialog(entries, 0, nullptr);
  // Exactly one label, with the device caption.
  EXPECT_TRUE(dialog.findChildren<QLabel*>().size() == 1 &&
              dialog.findChild<QLabel*>()->text() == "MIDI input Device");
}

TEST_F(DialogsTest, InputChoiceComesFromOkOnly) {
  const std::vector<InputDeviceEntry> entries = {{"Port A", 0}, {"pc keyboard", PC_KEYBOARD_INPUT}};
  // Builds a modal action that sets the list's current index, -1 meaning no selection, and then
  // presses the named button.
  auto chooseThen = [](int index, const char* press) {
    return [index, press](QWidget* w) {
      auto* dialog = qobject_cast<SelectInputDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->list()->setCurrentIndex(index);
      button(dialog, press)->click();
    };
  };
  whenModalOpens(chooseThen(1, "OK"));
  // Choosing row 1 returns that entry's device value, not the row number.
  EXPECT_EQ(runSelectInputDialog(nullptr, entries, 0), PC_KEYBOARD_INPUT);
  whenModalOpens(chooseThen(0, "OK"));
  EXPECT_EQ(runSelectInputDialog(nullptr, entries, PC_KEYBOARD_INPUT), 0);
  whenModalOpens(chooseThen(0, "Cancel"));
  EXPECT_EQ(runSelectInputDialog(nullptr, entries, PC_KEYBOARD_INPUT), std::nullopt);
  // OK with nothing selected changes nothing.
  whenModalOpens(chooseThen(-1, "OK"));
  EXPECT_EQ(runSelectInputDialog(nullptr, entries, 0), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Select Output dialog

TEST_F(DialogsTest, OutputListShowsNamesAsUtf8AndOpensOnTheCurrentOutput) {
  const std::vector<std::string> names = {BUILT_IN_SYNTH_NAME, "Clavier-\u00fc:in",
                                          VIRTUAL_PORT_NAME};
  struct Case {
    int current;
    int selected;
  };
  // An out-of-range current value, -1 or 3, opens with nothing selected. The input dialog instead
  // falls back to the pc keyboard.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{-1, -1}, Case{3, -1}}) {
    SelectOutputDialog dialog(names, c.current, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Select Output Device");
    ASSERT_EQ(dialog.list()->count(), 3);
    // The built-in and virtual-port names are shown with their display texts, not their raw
    // constants.
    EXPECT_EQ(dialog.list()->itemText(0), "Built-in synthesizer");
    EXPECT_EQ(dialog.list()->itemText(1), QString::fromUtf8("Clavier-\u00fc:in"));
    EXPECT_EQ(dialog.list()->itemText(2), "Sonvel (virtual port)");
    EXPECT_EQ(dialog.list()->currentIndex(), c.selected) << "current " << c.current;
  }
  // The input list shows port names the same way.
  SelectInputDialog input({{"Clavier-\u00fc", 0}, {"pc keyboard", PC_KEYBOARD_INPUT}}, 0, nullptr);
  EXPECT_EQ(input.list()->itemText(0), QString::fromUtf8("Clavier-\u00fc"));
}

TEST_F(DialogsTest, OutputChoiceComesFromOkOnly) {
  const std::vector<std::string> names = {BUILT_IN_SYNTH_NAME, "Synth:in"};
  auto chooseThen = [](int index, const char* press) {
    return [index, press](QWidget* w) {
      auto* dialog = qobject_cast<SelectOutputDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->list()->setCurrentIndex(index);
      button(dialog, press)->click();
    };
  };
  whenModalOpens(chooseThen(1, "OK"));
  // The output dialog returns the chosen row index itself.
  EXPECT_EQ(runSelectOutputDialog(nullptr, names, 0), 1);
  whenModalOpens(chooseThen(0, "Cancel"));
  EXPECT_EQ(runSelectOutputDialog(nullptr, names, 1), std::nullopt);
  whenModalOpens(chooseThen(-1, "OK"));
  // OK with no row selected returns nothing, as Cancel does.
  EXPECT_EQ(runSelectOutputDialog(nullptr, names, -1), std::nullopt);
}

}  // namespace
}  // namespace sonvel
