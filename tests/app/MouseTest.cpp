// The mouse in the note view: selection drags in whole measures or zoomed steps, auto-scroll,
// the velocity drag, the recording gestures, the wheel and the measure scrollbar.

#include <gtest/gtest.h>

#include "app/AppState.h"
#include "app/Mouse.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::dump;
using test::FakeUserInterface;
using test::fill;

class MouseTest : public ::testing::Test {
 protected:
  AppState app{4096};
  FakeUserInterface ui;
  Selection& selection = app.selection;
  ViewState& view = app.view;

  void drag(int x0, int y0, int x1, int y1) {
    beginDrag(app, x0, y0);
    mouseMoved(app, ui, x1, y1);
    endDrag(app, ui);
  }
};

struct PressCase {
  int32_t zoomed;
  int32_t scrollStep;
  int y;
  int32_t expectedTime;
};

TEST_F(MouseTest, PressSetsBothEndsToTheMeasureOrZoomedStepUnderThePointer) {
  const PressCase cases[] = {
      {0, 0, VIEW_TOP, 0},          // top row: measure 0
      {0, 0, VIEW_TOP + 31, 0},     // last row of measure 0
      {0, 0, VIEW_TOP + 32, 3200},  // first row of measure 1 (32 steps of 100 ms)
      {0, 0, VIEW_BOTTOM, 51200},   // the bottom edge counts
      {0, 40, VIEW_TOP, 3200},      // scrolled into measure 1: its start
      {1, 0, VIEW_TOP + 3, 0},      // zoomed: four rows per step
      {1, 0, VIEW_TOP + 4, 100},   {1, 40, VIEW_TOP + 4 * 5, 4500},
  };
  for (const PressCase& c : cases) {
    view.zoomed = c.zoomed;
    view.scrollStep = c.scrollStep;
    beginDrag(app, 100, c.y);
    EXPECT_EQ(selection.selectionStart, c.expectedTime) << c.zoomed << " " << c.y;
    EXPECT_EQ(selection.selectionEnd, c.expectedTime);
    EXPECT_EQ(selection.selectionLeft, 100);
    EXPECT_EQ(selection.selectionRight, 100);
    EXPECT_EQ(view.dragging, 1);
    view.dragging = 0;
  }
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(MouseTest, PressOutsideTheNoteViewIsIgnored) {
  selection = {1000, 2000, 7, 14, 9};
  for (auto [x, y] :
       {std::pair{VIEW_WIDTH + 1, 100}, {-1, 100}, {100, VIEW_TOP - 1}, {100, VIEW_BOTTOM + 1}}) {
    beginDrag(app, x, y);
    EXPECT_EQ(view.dragging, 0) << x << "," << y;
    EXPECT_EQ(selection.selectionStart, 1000);
    EXPECT_EQ(selection.selectionLeft, 7);
  }
}

TEST_F(MouseTest, DragFromMeasureThreeIntoFiveSelectsMeasuresThreeAndFour) {
  // One note of key 60 (x 420) at the start of measures 2 to 5, channel 9.
  fill(app.store.songEvents,
       "6400:99 3C 40, 6500:89 3C 00, 9600:99 3C 40, 9700:89 3C 00,"
       " 12800:99 3C 40, 12900:89 3C 00, 16000:99 3C 40, 16100:89 3C 00");
  // Rows of measures 3 and 5 (3 x 32 and 5 x 32 rows below the top).
  drag(420, VIEW_TOP + 96 + 10, 420, VIEW_TOP + 160 + 3);
  EXPECT_EQ(selection.selectionStart, 9600);
  EXPECT_EQ(selection.selectionEnd, 16000);
  EXPECT_EQ(app.store.selectedNotes, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(view.dragging, 0);

  // A drag that ends in its own measure, a click and an upward drag select nothing.
  drag(420, VIEW_TOP + 96 + 2, 420, VIEW_TOP + 96 + 30);
  EXPECT_TRUE(app.store.selectedNotes.empty());
  drag(420, 140, 420, 140);
  EXPECT_TRUE(app.store.selectedNotes.empty());
  drag(420, VIEW_TOP + 160, 420, VIEW_TOP + 96);
  EXPECT_EQ(selection.selectionEnd, 9600);
  EXPECT_LT(selection.selectionEnd, selection.selectionStart);
  EXPECT_TRUE(app.store.selectedNotes.empty());
}

TEST_F(MouseTest, ReleaseWithoutADragStillRebuildsTheSelectionAndRepaints) {
  fill(app.store.songEvents, "0:99 3C 40, 100:89 3C 00");
  selection = {0, 3200, 0, PITCH_AXIS_WIDTH, 9};
  endDrag(app, ui);
  EXPECT_EQ(app.store.selectedNotes, (std::vector<int32_t>{0}));
  EXPECT_EQ(ui.viewRepaints, 1);
}

TEST_F(MouseTest, DragNearTheEdgesScrollsEightStepsPerMove) {
  struct Case {
    int32_t before;
    int y;
    int32_t after;
  };
  const Case cases[] = {
      {100, 529, 108},               // below row 528: down
      {100, 528, 100},               // row 528 itself: no scroll
      {4087, 600, 4095},             // still below 4088 before the move
      {4088, 600, 4088},             // the limit
      {100, 47, 92},                 // above row 48: up
      {100, 48, 100},    {9, 0, 1},  // still above 8
      {8, 0, 8},                     // the limit
  };
  for (const Case& c : cases) {
    view.scrollStep = c.before;
    view.dragging = 1;
    const int before = ui.viewRepaints;
    mouseMoved(app, ui, 50, c.y);
    EXPECT_EQ(view.scrollStep, c.after) << c.before << " row " << c.y;
    EXPECT_EQ(ui.viewRepaints, before + 1);
  }
}

TEST_F(MouseTest, DragEndUsesTheScrollFromBeforeTheMoveAndIsNotClamped) {
  view.zoomed = 1;
  view.scrollStep = 100;
  beginDrag(app, 10, 100);
  mouseMoved(app, ui, 5, 600);
  // Row 600 at scroll 100 zoomed: step 100 + 568 / 4 = 242; the move then scrolls to 108.
  EXPECT_EQ(selection.selectionEnd, 24200);
  EXPECT_EQ(view.scrollStep, 108);
  EXPECT_EQ(selection.selectionRight, 5);
  view.scrollStep = 0;
  mouseMoved(app, ui, 5, 0);  // above the view: before the song start
  EXPECT_EQ(selection.selectionEnd, -800);
}

TEST_F(MouseTest, RightDragSetsTheSelectedNotesVelocityFromThePointerHeight) {
  fill(app.store.songEvents, "0:99 3C 40, 0:99 40 40, 100:89 3C 00, 100:89 40 00");
  app.store.selectedNotes = {0};
  rightButtonChanged(app, true);
  struct Case {
    int y;
    const char* expected;
  };
  const Case cases[] = {
      {VIEW_TOP, "0:99 3C 7F, 0:99 40 40, 100:89 3C 00, 100:89 40 00"},
      {VIEW_TOP + 256, "0:99 3C 3F, 0:99 40 40, 100:89 3C 00, 100:89 40 00"},  // 63.5 truncated
      {10, "0:99 3C 7F, 0:99 40 40, 100:89 3C 00, 100:89 40 00"},              // above: clamped
      {700, "0:99 3C 00, 0:99 40 40, 100:89 3C 00, 100:89 40 00"},             // below: a note end
  };
  for (const Case& c : cases) {
    mouseMoved(app, ui, 0, c.y);
    EXPECT_EQ(dump(app.store.songEvents), c.expected) << "row " << c.y;
  }

  // High bits of the message are dropped; an empty selection still repaints.
  app.store.songEvents[0].message = 0x7F043C99u;
  mouseMoved(app, ui, 0, VIEW_TOP);
  EXPECT_EQ(app.store.songEvents[0].message, 0x7F3C99u);
  app.store.selectedNotes.clear();
  const int before = ui.viewRepaints;
  mouseMoved(app, ui, 0, VIEW_TOP);
  EXPECT_EQ(ui.viewRepaints, before + 1);

  rightButtonChanged(app, false);
  mouseMoved(app, ui, 0, VIEW_TOP);
  EXPECT_EQ(ui.viewRepaints, before + 1);  // a plain move does nothing
}

TEST_F(MouseTest, RecordingGesturesSendWheelMessagesAtMostEvery100MsAndSetVelocity) {
  app.transport.recording = 1;
  app.transport.recordChannel = 3;
  view.rightButtonDown = 1;
  view.mouseActionPitchWheel = 1;
  struct Step {
    uint32_t songTime;
    int x;
  };
  // 0 ms is not after 0 + 100; 150 is; 200 is too soon; 251 is due again.
  for (Step s :
       {Step{0, VIEW_WIDTH / 2}, {150, 0}, {200, VIEW_WIDTH / 2}, {251, VIEW_WIDTH}, {400, 5000}}) {
    app.transport.songTime = s.songTime;
    mouseMoved(app, ui, s.x, 100);
  }
  EXPECT_EQ(dump(app.store.insertBuffer), "150:E3 00 00, 251:E3 00 7F, 400:E3 00 7F");

  view.mouseActionPitchWheel = 0;
  view.mouseActionModWheel = 1;
  app.store.insertBuffer.count = 0;
  app.transport.songTime = 600;
  mouseMoved(app, ui, VIEW_WIDTH / 2, 100);
  EXPECT_EQ(dump(app.store.insertBuffer), "600:B3 01 3F");
  EXPECT_EQ(app.transport.keyboardVelocity, 96);  // Volume is off

  view.mouseActionVolume = 1;
  view.rightButtonDown = 0;  // the velocity follows the pointer without a button
  for (auto [y, velocity] :
       {std::pair{VIEW_TOP, 127}, {VIEW_TOP + 256, 64}, {VIEW_BOTTOM, 0}, {0, 127}, {900, 0}}) {
    mouseMoved(app, ui, 10, y);
    EXPECT_EQ(app.transport.keyboardVelocity, velocity) << "row " << y;
  }
  EXPECT_EQ(dump(app.store.insertBuffer), "600:B3 01 3F");
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(MouseTest, WheelMovesThirtyStepsPerNotchWithinTheScrollRange) {
  struct Case {
    int32_t before;
    int delta;
    int32_t after;
  };
  const Case cases[] = {
      {100, 120, 70},  // away from the user: toward the start
      {100, -120, 130},
      {100, 3, 100},                               // smaller than 4: nothing
      {100, -7, 101},                              // truncated toward zero
      {10, 240, 0},                                // clamped at 0
      {MIN_SCROLL_MAX - 6, -120, MIN_SCROLL_MAX},  // and at the least maximum
      {100, 65536 + 120, 70},                      // the delta is a 16-bit value
  };
  for (const Case& c : cases) {
    view.scrollStep = c.before;
    wheelScroll(app, ui, c.delta);
    EXPECT_EQ(view.scrollStep, c.after) << c.before << " " << c.delta;
  }
  EXPECT_EQ(ui.viewRepaints, 7);
}

TEST_F(MouseTest, ScrollbarLinesAndThumbMoveThePagesDoNothing) {
  struct Case {
    ScrollRequest request;
    int32_t before;
    int position;
    int32_t after;
    bool repaint;
  };
  const Case cases[] = {
      {ScrollRequest::LineUp, 100, 0, 96, true},
      {ScrollRequest::LineUp, 2, 0, 0, true},
      {ScrollRequest::LineDown, 100, 0, 104, true},
      {ScrollRequest::LineDown, MIN_SCROLL_MAX - 2, 0, MIN_SCROLL_MAX, true},
      {ScrollRequest::ThumbPosition, 100, 2000, 2000, true},
      {ScrollRequest::ThumbTrack, 100, 37, 37, true},
      {ScrollRequest::PageUp, 100, 0, 100, false},
      {ScrollRequest::PageDown, 100, 0, 100, false},
      {ScrollRequest::Top, 100, 0, 100, false},
      {ScrollRequest::Bottom, 100, 0, 100, false},
      {ScrollRequest::EndScroll, 100, 0, 100, false},
  };
  for (const Case& c : cases) {
    view.scrollStep = c.before;
    const int before = ui.viewRepaints;
    scrollbarScroll(app, ui, c.request, c.position);
    EXPECT_EQ(view.scrollStep, c.after) << static_cast<int>(c.request);
    EXPECT_EQ(ui.viewRepaints, before + (c.repaint ? 1 : 0));
  }
}

// A song whose last event lies at 10 minutes (step 6000 of 100 ms) stretches the range to
// 6000 + one page; every way of scrolling stops there, and the drag's auto-scroll 8 before.
TEST_F(MouseTest, EveryScrollStopsAtTheLongSongsLastStepPlusOnePage) {
  fill(app.store.songEvents, "599000:90 3C 40, 600000:80 3C 00");
  constexpr int32_t end = 6000 + SCROLL_PAGE;
  ASSERT_EQ(scrollMaximum(app.store, app.timing), end);
  view.scrollStep = end - 12;
  wheelScroll(app, ui, -120);
  EXPECT_EQ(view.scrollStep, end);
  view.scrollStep = end - 2;
  scrollbarScroll(app, ui, ScrollRequest::LineDown, 0);
  EXPECT_EQ(view.scrollStep, end);
  scrollbarScroll(app, ui, ScrollRequest::ThumbTrack, 70000);  // past 16 bits: limited too
  EXPECT_EQ(view.scrollStep, end);
  for (const auto& [before, after] : {std::pair{end - 9, end - 1}, std::pair{end - 8, end - 8}}) {
    view.scrollStep = before;
    view.dragging = 1;
    mouseMoved(app, ui, 50, 600);
    EXPECT_EQ(view.scrollStep, after) << before;
  }
  // A lyric later than every event counts too; a shorter song keeps the least range.
  app.store.lyricList.append(1000000)->setText("end");
  EXPECT_EQ(scrollMaximum(app.store, app.timing), 10000 + SCROLL_PAGE);
  app.timing.msPerStep = 200;
  EXPECT_EQ(scrollMaximum(app.store, app.timing), 5000 + SCROLL_PAGE);
  app.store.lyricList.clear();
  fill(app.store.songEvents, "1000:90 3C 40");
  EXPECT_EQ(scrollMaximum(app.store, app.timing), MIN_SCROLL_MAX);
}

}  // namespace
}  // namespace sonvel
