// Pixels of the note view: the backdrops, the grid lines, note boxes and their clamping, ticks,
// marks, lyrics, the OR-combined selection rectangle and the XOR play line.

#include <gtest/gtest.h>

#include <functional>

#include "QtTestApp.h"
#include "app/AppState.h"
#include "support/SongText.h"
#include "ui/ViewCanvas.h"

namespace sonvel {
namespace {

using test::fill;

// Colours without alpha, as at() reads them.
constexpr QRgb rgb(int r, int g, int b) {
  return qRgb(r, g, b) & 0xFFFFFF;
}
constexpr QRgb GRID = rgb(32, 64, 96);
constexpr QRgb BLACK = rgb(0, 0, 0);
constexpr QRgb GRAY = rgb(128, 128, 128);
constexpr QRgb WHITE = rgb(255, 255, 255);
constexpr QRgb OUTLINE = rgb(64, 128, 64);
constexpr QRgb CONTROLLER = rgb(128, 32, 255);
constexpr QRgb PITCH_WHEEL = rgb(255, 32, 128);

class ViewCanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::qtTestApp();
    shared = new ViewCanvas;
    buildBackdrops(*shared, loadViewFonts());
  }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }

  void SetUp() override { app.selection.currentChannel = 0; }

  void paint(bool playing = false, int32_t songTime = 0) {
    paintView(*shared, app, playing, songTime, app.view.playLineY);
  }
  QRgb at(int x, int y) const { return shared->clientPixel(x, y) & 0xFFFFFF; }
  // Pixels of that colour in client columns x0-x1 and rows y0-y1.
  int count(int x0, int x1, int y0, int y1, QRgb colour) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) n += at(x, y) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
  }

  static ViewCanvas* shared;
  AppState app{4096};
};
ViewCanvas* ViewCanvasTest::shared = nullptr;

struct PixelCase {
  const char* what;
  int channel;
  int32_t zoomed;
  int32_t scrollStep;
  const char* song;
  int x;
  int y;
  QRgb expected;
};

// Times are in 100 ms steps: at scroll 0 without zoom, time t ms is client row 32 + t / 100.
TEST_F(ViewCanvasTest, PixelsFollowTheRenderingRules) {
  const PixelCase cases[] = {
      // Backdrop: frame, grid, black-key columns with their seventh column, E/F lines, strip.
      {"frame top", 0, 0, 0, "", 100, 32, BLACK},
      {"frame bottom", 0, 0, 0, "", 100, 543, BLACK},
      {"frame left", 0, 0, 0, "", 0, 100, BLACK},
      {"frame right", 0, 0, 0, "", 895, 100, BLACK},
      {"grid of key 0", 0, 0, 0, "", 3, 100, GRID},
      {"C# column", 0, 0, 0, "", 7, 100, BLACK},
      {"C# column end", 0, 0, 0, "", 12, 100, BLACK},
      {"C# seventh column", 0, 0, 0, "", 13, 100, GRID},
      {"E/F line", 0, 0, 0, "", 34, 100, BLACK},
      {"beside the E/F line", 0, 0, 0, "", 35, 100, GRID},
      {"A# of the top octave", 0, 0, 0, "", 7 * 118 + 5, 300, BLACK},
      {"label strip", 0, 0, 0, "", 890, 560, BLACK},
      {"drum backdrop grid", 9, 0, 0, "", 3, 100, GRID},
      // Grid lines: every 32 rows without zoom; every 16 zoomed with the measures in white.
      {"measure line", 0, 0, 0, "", 3, 64, BLACK},
      {"under the measure line", 0, 0, 0, "", 3, 65, GRID},
      {"scrolled measure line", 0, 0, 10, "", 3, 54, BLACK},
      {"zoomed beat line", 0, 1, 0, "", 3, 48, BLACK},
      {"zoomed second beat", 0, 1, 0, "", 3, 64, BLACK},
      {"zoomed measure start", 0, 1, 0, "", 3, 160, WHITE},
      {"zoomed between lines", 0, 1, 0, "", 3, 52, GRID},
      {"zoomed, 24 steps", 0, 1, 0, "", 3, 128, WHITE},
      // Notes: outline and a fill as bright as the velocity.
      {"note outline left", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 420, 35, OUTLINE},
      {"note outline right", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 425, 35, OUTLINE},
      {"note outline top", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 422, 32, OUTLINE},
      {"note outline bottom", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 422, 41, OUTLINE},
      {"note fill", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 422, 35, rgb(0, 100, 0)},
      {"note ends before its end row", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 422, 42, GRID},
      {"seventh column stays", 0, 0, 0, "0:90 3C 64, 1000:80 3C 00", 426, 35, GRID},
      {"other channel hidden", 0, 0, 0, "0:91 3C 64, 1000:81 3C 00", 422, 35, GRID},
      {"velocity 0 not drawn", 0, 0, 0, "0:90 3C 00, 1000:80 3C 00", 420, 35, GRID},
      {"velocity 0 ends a note", 0, 0, 0, "0:90 3C 64, 500:90 3C 00, 1000:80 3C 00", 422, 38, GRID},
      {"release velocity ends a note", 0, 0, 0, "0:90 3C 64, 1000:80 3C 40", 422, 35,
       rgb(0, 100, 0)},
      {"release velocity: end row", 0, 0, 0, "0:90 3C 64, 1000:80 3C 40", 422, 41, OUTLINE},
      {"no end: one row", 0, 0, 0, "1000:90 3C 64", 420, 42, OUTLINE},
      {"no end: one row only", 0, 0, 0, "1000:90 3C 64", 420, 43, GRID},
      {"ends in its start row", 0, 0, 0, "1000:90 3C 64, 1050:80 3C 00", 420, 42, GRID},
      {"begins above: from row 32", 0, 0, 5, "0:90 3C 64, 1000:80 3C 00", 422, 32, OUTLINE},
      {"begins above: fill", 0, 0, 5, "0:90 3C 64, 1000:80 3C 00", 422, 33, rgb(0, 100, 0)},
      {"begins above: end row", 0, 0, 5, "0:90 3C 64, 1000:80 3C 00", 422, 36, OUTLINE},
      {"ends at row 32: hidden", 0, 0, 10, "0:90 3C 64, 1000:80 3C 00", 422, 32, BLACK},
      {"ends at row 32: hidden below", 0, 0, 10, "0:90 3C 64, 1000:80 3C 00", 422, 33, GRID},
      {"clamped at the bottom", 0, 0, 0, "50000:90 3C 64, 60000:80 3C 00", 420, 543, OUTLINE},
      {"clamped: strip untouched", 0, 0, 0, "50000:90 3C 64, 60000:80 3C 00", 420, 544, BLACK},
      {"zoomed note rows", 0, 1, 0, "0:90 3C 64, 200:80 3C 00", 422, 38, rgb(0, 100, 0)},
      {"zoomed note end", 0, 1, 0, "0:90 3C 64, 200:80 3C 00", 422, 40, GRID},
      // Ticks: controllers at x 0-13, key pressure at 14-27, the wheel at 7 x its value.
      {"controller tick", 0, 0, 0, "1000:B0 07 64", 13, 42, CONTROLLER},
      {"controller tick end", 0, 0, 0, "1000:B0 07 64", 14, 42, GRID},
      {"controller at row 32", 0, 0, 0, "0:B0 07 64", 5, 32, BLACK},
      {"note-on at row 32 drawn", 0, 0, 0, "0:90 02 64, 500:80 02 00", 14, 32, OUTLINE},
      {"pressure tick", 0, 0, 0, "1000:A0 3C 40", 14, 42, CONTROLLER},
      {"pressure tick end", 0, 0, 0, "1000:A0 3C 40", 27, 42, CONTROLLER},
      {"pressure not below 14", 0, 0, 0, "1000:A0 3C 40", 13, 42, GRID},
      {"wheel 64 start", 0, 0, 0, "1000:E0 00 40", 448, 42, PITCH_WHEEL},
      {"wheel 64 end", 0, 0, 0, "1000:E0 00 40", 453, 42, PITCH_WHEEL},
      {"wheel 64 past the end", 0, 0, 0, "1000:E0 00 40", 454, 42, BLACK},  // E/F line
      {"wheel 127 start", 0, 0, 0, "1000:E0 00 7F", 889, 42, PITCH_WHEEL},
      {"wheel 127 end", 0, 0, 0, "1000:E0 00 7F", 894, 42, PITCH_WHEEL},
      {"wheel at row 32", 0, 0, 0, "0:E0 00 40", 450, 32, BLACK},
      {"program change not drawn", 0, 0, 0, "1000:C0 05 00", 3, 42, GRID},
  };
  for (const PixelCase& c : cases) {
    app.selection.currentChannel = static_cast<int16_t>(c.channel);
    app.view.zoomed = c.zoomed;
    app.view.scrollStep = c.scrollStep;
    app.timing.stepsPerMeasure = std::string_view(c.what) == "zoomed, 24 steps" ? 24 : 32;
    app.store.songEvents.count = 0;
    fill(app.store.songEvents, c.song);
    paint();
    EXPECT_EQ(at(c.x, c.y), c.expected & 0xFFFFFF)
        << c.what << " at (" << c.x << ", " << c.y << ") got " << std::hex << at(c.x, c.y);
  }
}

TEST_F(ViewCanvasTest, DrumChannelShowsDrumNamesOtherChannelsOctavesAndLetters) {
  // "C10" fills x 839-849 of the strip, right of the last drum name; the name of key 27 fills
  // x 188-198, left of the first octave label that reaches there; the letter "Z" of key 36
  // stands at x 252, row 576.
  for (int channel : {9, 0, 15}) {
    app.selection.currentChannel = static_cast<int16_t>(channel);
    paint();
    const bool drums = channel == 9;
    EXPECT_EQ(count(839, 849, 544, 575, GRAY) > 0, !drums) << channel;
    EXPECT_EQ(count(188, 198, 544, 607, GRAY) > 0, drums) << channel;
    if (!drums) {
      EXPECT_GT(count(252, 258, 576, 590, GRAY), 0) << channel;
      // A rotated label stays in its 10-column band: nothing right of "C0" before "C1".
      EXPECT_EQ(count(10, 82, 544, 567, GRAY), 0) << channel;
    }
  }
  // The longest name, of key 47 (x 328-338, alone in x 332-334), runs into the strip's bottom
  // edge and is cut there.
  app.selection.currentChannel = 9;
  paint();
  EXPECT_GT(count(332, 334, 600, 607, GRAY), 0);
}

TEST_F(ViewCanvasTest, MeasureLabelShowsTheMeasureOfTheTopRow) {
  // "Meas: 0" then "Meas: 128": the wider label reaches further right.
  auto rightmostGray = [&] {
    int right = -1;
    for (int x = 0; x < 120; ++x) {
      if (count(x, x, 576, 590, GRAY) > 0) right = x;
    }
    return right;
  };
  app.view.scrollStep = 31;
  paint();
  const int narrow = rightmostGray();
  app.view.scrollStep = 4096;
  paint();
  const int wide = rightmostGray();
  EXPECT_GT(narrow, 10);
  EXPECT_GT(wide, narrow + 5);
  // Gray letters on black, nothing else.
  EXPECT_EQ(count(0, wide, 576, 586, GRAY) + count(0, wide, 576, 586, BLACK), (wide + 1) * 11);
}

TEST_F(ViewCanvasTest, SelectionMarksAndLyricsAreDrawnInsideTheViewOnly) {
  fill(app.store.songEvents, "1000:90 3C 64, 3000:80 3C 00, 60000:90 3C 64, 61000:80 3C 00");
  app.store.selectedNotes = {0, 2};
  app.store.lyricList.append(1000)->setText("la");
  app.store.lyricList.append(0)->setText("hidden");
  paint();
  EXPECT_EQ(at(420, 42), WHITE);
  EXPECT_EQ(at(424, 42), WHITE);
  EXPECT_EQ(at(425, 42), OUTLINE);  // the mark is one column short of the box
  EXPECT_GT(count(832, 860, 42, 53, GRAY), 0);
}

TEST_F(ViewCanvasTest, SelectionRectangleBrightensWhatItCoversByOr) {
  fill(app.store.songEvents, "0:90 3C 64, 2000:80 3C 00");
  app.selection = {500, 1500, 410, 440, 0};  // rows 37-47, x 410-439
  paint();
  EXPECT_EQ(at(410, 40), WHITE);  // outline
  EXPECT_EQ(at(439, 40), WHITE);
  EXPECT_EQ(at(420, 37), WHITE);
  EXPECT_EQ(at(420, 46), WHITE);
  EXPECT_EQ(at(440, 40), GRID);              // right edge excluded
  EXPECT_EQ(at(420, 47), OUTLINE);           // bottom edge excluded (note outline)
  EXPECT_EQ(at(415, 40), rgb(96, 64, 96));   // grid | fill
  EXPECT_EQ(at(422, 40), rgb(64, 100, 64));  // note fill | fill
  EXPECT_EQ(at(420, 40), rgb(64, 192, 64));  // note outline | fill

  // Reversed corners draw the same; a zero width shows nothing.
  app.selection = {1500, 500, 440, 410, 0};
  paint();
  EXPECT_EQ(at(415, 40), rgb(96, 64, 96));
  app.selection = {500, 1500, 415, 415, 0};
  paint();
  EXPECT_EQ(at(415, 40), GRID);
  // Clamped to the view: a rectangle from above the view starts at row 32.
  app.view.scrollStep = 10;
  app.selection = {0, 2000, 410, 440, 0};
  paint();
  EXPECT_EQ(at(415, 32), WHITE);
  EXPECT_EQ(at(415, 33), rgb(96, 64, 96));
}

TEST_F(ViewCanvasTest, PlayLineMovesByXorAndRestoresWhatItCrossed) {
  paint();
  const QRgb xored = GRID ^ WHITE;
  app.view.playLineY = 42;  // the start row, set without drawing
  paint(true, 1000);        // same row: nothing drawn
  EXPECT_EQ(at(3, 42), GRID);
  paint(true, 2000);  // the first move leaves a line at the start row
  EXPECT_EQ(at(3, 42), xored);
  EXPECT_EQ(at(3, 52), xored);
  EXPECT_EQ(app.view.playLineY, 52);
  paint(true, 3000);
  EXPECT_EQ(at(3, 52), GRID);
  EXPECT_EQ(at(3, 62), xored);
  EXPECT_EQ(at(3, 64), BLACK);  // the measure line is untouched
  // Past the bottom the line is not drawn; the old one is erased.
  paint(true, 90000);
  EXPECT_EQ(at(3, 62), GRID);
  EXPECT_EQ(app.view.playLineY, VIEW_BOTTOM);
  // The start row keeps its line: every pixel of it inverted (grid and black alike).
  EXPECT_EQ(count(0, VIEW_WIDTH - 1, 42, 42, xored) + count(0, VIEW_WIDTH - 1, 42, 42, WHITE),
            VIEW_WIDTH);
}

}  // namespace
}  // namespace sonvel
