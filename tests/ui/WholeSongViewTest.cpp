// The main window with whole songs: the measure scrollbar reaches the end of a long song and
// the note there is drawn, the view turns the page during playback and shows scrolls and a new
// Play at once, and the instrument picker follows the channel.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "QtTestApp.h"
#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/SongDocument.h"
#include "support/EngineFakes.h"
#include "support/SongText.h"
#include "ui/MainWindow.h"
#include "ui/QtUserInterface.h"

namespace sonvel {
namespace {

constexpr QRgb GRID = 0x204060u;
constexpr QRgb PLAY_LINE = GRID ^ 0xFFFFFFu;

class WholeSongView : public ::testing::Test {
 protected:
  WholeSongView() {
    ui.attach(&window);
    app.transport.devicesReady = 1;
    app.engine.clock = &clock;
    window.buildBackdrops();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  ~WholeSongView() override { ui.attach(nullptr); }

  QRgb pixel(int x, int y) {
    window.noteView()->repaint();
    return window.canvas().clientPixel(x, y) & 0xFFFFFF;
  }
  // The Play command as the window sees it: playback from songStart at the clock's now, the
  // line's row set undrawn, then the repaint request Play makes.
  void playFrom(uint32_t songStart) {
    window.setCommandHandler([this, songStart](CommandId, int, int) {
      app.transport.baseTime = clock.now - songStart;
      app.transport.playing = 1;
      app.view.playLineY = std::clamp(
          rowOfTime(app.view, app.timing, static_cast<int32_t>(songStart)), VIEW_TOP, VIEW_BOTTOM);
      window.repaintView();
    });
    QTest::mouseClick(window.button(CommandId::Play), Qt::LeftButton);
  }
  bool waitForPixel(int x, int y, QRgb colour) {
    return QTest::qWaitFor([&] { return (window.canvas().clientPixel(x, y) & 0xFFFFFF) == colour; },
                           2000);
  }

  QApplication& qt = test::qtTestApp();
  AppState app{4096};
  test::DrivenClock clock;
  QtUserInterface ui;
  MainWindow window{app, ui};
};

TEST_F(WholeSongView, ANoteTenMinutesInIsReachedWithTheScrollbarAndDrawn) {
  test::fill(app.store.songEvents, "599000:99 3C 40, 600000:89 3C 00");
  beginDocument(app, "");  // as opened: New below asks nothing
  window.repaintView();
  QScrollBar* bar = window.measureScrollbar();
  EXPECT_EQ(bar->maximum(), 6000 + SCROLL_PAGE);  // the last event's step and one page
  bar->setSliderPosition(bar->maximum());
  bar->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(app.view.scrollStep, 6000 + SCROLL_PAGE);
  bar->setSliderPosition(5900);
  bar->triggerAction(QAbstractSlider::SliderMove);
  ASSERT_EQ(app.view.scrollStep, 5900);
  // Steps 5990-6000 are rows 122-132; key 60's column starts at x 420, its fill is the
  // velocity's green.
  EXPECT_EQ(pixel(422, 127), 0x004000u);
  EXPECT_EQ(pixel(420, 127), 0x408040u);
  EXPECT_EQ(pixel(422, 140), GRID);
  // The measure lines go on past the end of the least range, MIN_SCROLL_MAX steps.
  EXPECT_EQ(pixel(3, VIEW_TOP + 5920 - 5900), 0u);

  // Emptying the song brings the range, and the view with it, back to the least maximum.
  dispatchCommand(app, ui, CommandId::New, 0);
  EXPECT_EQ(bar->maximum(), MIN_SCROLL_MAX);
  EXPECT_EQ(app.view.scrollStep, MIN_SCROLL_MAX);
  EXPECT_EQ(bar->value(), MIN_SCROLL_MAX);
}

TEST_F(WholeSongView, PlaybackTurnsThePageAndShowsScrollsAtOnce) {
  test::fill(app.store.songEvents, "60000:99 3C 40, 61000:89 3C 00");
  clock.now = 10000;
  playFrom(1000);  // row 42
  EXPECT_TRUE(waitForPixel(3, 42, PLAY_LINE));

  // Song time 52 s is step 520, past the bottom row: the view turns the page to it.
  clock.now = 10000 + 51000;
  EXPECT_TRUE(QTest::qWaitFor([&] { return app.view.scrollStep == 520; }, 2000));
  EXPECT_EQ(window.measureScrollbar()->value(), 520);
  EXPECT_TRUE(waitForPixel(422, VIEW_TOP + 600 - 520 + 3, 0x004000u));
  EXPECT_EQ(window.canvas().clientPixel(3, 42) & 0xFFFFFF, GRID);  // the old line is gone
  clock.now += 1000;  // ten steps on: row 42 of the new page
  EXPECT_TRUE(waitForPixel(3, 42, PLAY_LINE));

  // A wheel turn during playback redraws the view at once, with the line where it belongs.
  QWheelEvent wheel(QPointF(5, 5), window.clientArea()->mapToGlobal(QPointF(5, 5)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window.clientArea(), &wheel);
  EXPECT_EQ(app.view.scrollStep, 490);
  EXPECT_TRUE(waitForPixel(422, VIEW_TOP + 600 - 490 + 3, 0x004000u));
  EXPECT_TRUE(waitForPixel(3, 72, PLAY_LINE));
  EXPECT_EQ(window.canvas().clientPixel(3, 42) & 0xFFFFFF, GRID);
  app.transport.playing = 0;
}

TEST_F(WholeSongView, PlayDuringPlaybackLeavesNoOldPlayLine) {
  clock.now = 10000;
  playFrom(1000);
  EXPECT_TRUE(waitForPixel(3, 42, PLAY_LINE));
  clock.now += 1000;
  EXPECT_TRUE(waitForPixel(3, 52, PLAY_LINE));
  playFrom(1000);  // again from row 42, while the line is at row 52
  clock.now += 500;
  EXPECT_TRUE(waitForPixel(3, 47, PLAY_LINE));
  EXPECT_EQ(window.canvas().clientPixel(3, 52) & 0xFFFFFF, GRID);
  EXPECT_EQ(window.canvas().clientPixel(3, 42) & 0xFFFFFF, GRID);
  app.transport.playing = 0;
}

TEST_F(WholeSongView, InstrumentPickerShowsTheProgramOfTheChannelShown) {
  window.setCommandHandler([this](CommandId id, int notification, int index) {
    dispatchCommand(app, ui, id, notification, index);
  });
  app.channelPrograms[3] = 46;
  app.channelPrograms[9] = 0;
  window.channelPicker()->activated(3);
  EXPECT_EQ(window.instrumentPicker()->currentText(), "Harp");
  // Edit Drums turns to the drum channel: the picker shows its program, not channel 4's.
  test::whenModalOpens([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  window.menuAction(CommandId::EditDrums)->trigger();
  EXPECT_EQ(app.selection.currentChannel, 9);
  EXPECT_EQ(window.channelPicker()->currentIndex(), 9);
  EXPECT_EQ(window.instrumentPicker()->currentIndex(), 0);
}

}  // namespace
}  // namespace sonvel
