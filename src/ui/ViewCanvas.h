#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>

#include "app/ViewState.h"

namespace sonvel {

struct AppState;

// The three fonts of the main window's drawing: the bundled DejaVu Sans, normal weight,
// without anti-aliasing, so that the pixels are the same on every machine.
struct ViewFonts {
  QFont rotatedFont;  // octave labels and drum names, turned a quarter clockwise
  QFont labelFont;    // computer-keyboard letters
  QFont windowFont;   // measure label and lyrics
};

// Registers the bundled font (once) and returns the three fonts. Needs a QGuiApplication.
ViewFonts loadViewFonts();

// The note view's pixels: the note area and the label strip, CANVAS_WIDTH x CANVAS_HEIGHT,
// whose pixel (x, y) is the main window's client pixel (x, y + VIEW_TOP). The backdrops are built
// once; paintView draws the song over a copy of one of them, or during playback moves only the play
// line.
struct ViewCanvas {
  ViewFonts fonts;
  QImage noteBackdrop;  // grid, black-key columns, octave labels, key letters
  QImage drumBackdrop;  // grid, black-key columns, drum names
  QImage canvas;        // what the window shows

  // The canvas pixel at a client position (y in VIEW_TOP to CLIENT_HEIGHT - 1).
  QRgb clientPixel(int x, int y) const { return canvas.pixel(x, y - VIEW_TOP); }
};

inline constexpr int CANVAS_WIDTH = VIEW_WIDTH;
inline constexpr int CANVAS_HEIGHT = CLIENT_HEIGHT - VIEW_TOP;

// Draws both backdrops with the given fonts and makes the canvas; run once at start-up.
void buildBackdrops(ViewCanvas& view, const ViewFonts& fonts);
// Frees the backdrops and the canvas at shut-down.
void releaseBackdrops(ViewCanvas& view);

// Redraws the canvas from the song: the current channel's backdrop, the measure label, the
// grid lines, the channel's notes and ticks, the selected-note marks, the lyrics and the
// selection rectangle. While playing only the XOR play line moves to the row of songTimeNow
// (ms), and playLineY (a client row) follows it. UI thread only.
void paintView(ViewCanvas& view, const AppState& app, bool playing, int32_t songTimeNow,
               int32_t& playLineY);

// A full paint during playback: the song as paintView draws it when idle, then the XOR play line
// at the row of songTimeNow, which playLineY takes.
void paintViewWithPlayLine(ViewCanvas& view, const AppState& app, int32_t songTimeNow,
                           int32_t& playLineY);

}  // namespace sonvel
