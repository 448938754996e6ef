#include "ui/ViewCanvas.h"

#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/AppState.h"
#include "data/NameTables.h"

// Contents
//   1. colours and fonts
//   2. the backdrops
//   3. the full paint: label, grid lines, events, marks, lyrics, selection
//   4. the play line

// The window's resources (icons, font) live in a static library: register them explicitly.
static void initWindowResources() {
  Q_INIT_RESOURCE(window);
}

namespace sonvel {
namespace {

// ---------------------------------------------------------------------------------------------
// 1. Colours and fonts. Canvas rows are client rows less VIEW_TOP.

constexpr int TOP = VIEW_TOP;
constexpr int LABEL_STRIP = VIEW_BOTTOM - TOP;  // first canvas row of the label strip
constexpr int OCTAVE_WIDTH = 12 * KEY_WIDTH;    // columns of an octave
// Canvas rows of the strip's text: the black keys' letters stand a little higher than the white
// keys', whose row the measure label shares.
constexpr int BLACK_LETTER_ROW = LABEL_STRIP + 24;
constexpr int WHITE_LETTER_ROW = LABEL_STRIP + 32;

const QColor GRID_BACKGROUND(32, 64, 96);
const QColor BLACK(0, 0, 0);
const QColor LABEL_GRAY(128, 128, 128);
const QColor NOTE_OUTLINE(64, 128, 64);
const QColor CONTROLLER_TICK(128, 32, 255);
const QColor PITCH_WHEEL_TICK(255, 32, 128);
const QColor WHITE(255, 255, 255);
const QColor SELECTION_FILL(64, 64, 64);

bool isBlackKey(int key) {
  switch (key % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
      return true;
    default:
      return false;
  }
}

QFont viewFont(const QString& family) {
  QFont font(family);
  // A 10-pixel character cell: ascent plus descent of DejaVu Sans at 9 pixels per em.
  font.setPixelSize(9);
  font.setWeight(QFont::Normal);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// ---------------------------------------------------------------------------------------------
// 2. The backdrops

// Text whose cell's top-left corner is at (x, y), as the label positions are given.
void drawTextAt(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(QPoint(x, y + QFontMetrics(painter.font()).ascent()), text);
}

// Text turned a quarter clockwise: it reads downward from y with the letters' tops at x, so
// that it fills the band x - 10 to x.
void drawRotatedText(QPainter& painter, int x, int y, const QString& text) {
  painter.save();
  painter.translate(x, y);
  painter.rotate(90);
  painter.drawText(QPoint(0, QFontMetrics(painter.font()).ascent()), text);
  painter.restore();
}

void drawGrid(QPainter& painter) {
  painter.fillRect(0, 0, CANVAS_WIDTH, LABEL_STRIP, GRID_BACKGROUND);
  painter.fillRect(0, 0, CANVAS_WIDTH, 1, BLACK);
  painter.fillRect(0, LABEL_STRIP - 1, CANVAS_WIDTH, 1, BLACK);
  painter.fillRect(0, 0, 1, LABEL_STRIP, BLACK);
  painter.fillRect(CANVAS_WIDTH - 1, 0, 1, LABEL_STRIP, BLACK);
  for (int key = 0; key < 128; ++key) {
    // A black key's column leaves its seventh pixel in the grid colour.
    if (isBlackKey(key)) painter.fillRect(KEY_WIDTH * key, 0, 6, LABEL_STRIP, BLACK);
    // The boundary between E and F.
    if (key % 12 == 5) painter.fillRect(KEY_WIDTH * key - 1, 0, 1, LABEL_STRIP, BLACK);
  }
  painter.fillRect(0, LABEL_STRIP, CANVAS_WIDTH, CANVAS_HEIGHT - LABEL_STRIP, BLACK);
}

// The letters of the computer-keyboard piano and the keys they play.
struct KeyLetter {
  const char* letter;
  int key;
};
constexpr KeyLetter KEY_LETTERS[] = {
    {"Z", 36}, {"S", 37}, {"X", 38}, {"D", 39}, {"C", 40}, {"V", 41},  {"G", 42}, {"B", 43},
    {"H", 44}, {"N", 45}, {"J", 46}, {"M", 47}, {",", 48}, {"L", 49},  {".", 50}, {";", 51},
    {"/", 52}, {"Q", 53}, {"2", 54}, {"W", 55}, {"3", 56}, {"E", 57},  {"4", 58}, {"R", 59},
    {"T", 60}, {"6", 61}, {"Y", 62}, {"7", 63}, {"U", 64}, {"I", 65},  {"9", 66}, {"O", 67},
    {"0", 68}, {"P", 69}, {"-", 70}, {"[", 71}, {"]", 72}, {"\\", 74},
};

void drawNoteLabels(QPainter& painter, const ViewFonts& fonts) {
  painter.setPen(LABEL_GRAY);
  painter.setFont(fonts.rotatedFont);
  // C0 to C10, each beside the column of its C.
  for (int octave = 0; octave <= 10; ++octave) {
    drawRotatedText(painter, OCTAVE_WIDTH * octave + 9, LABEL_STRIP, QString("C%1").arg(octave));
  }
  painter.setFont(fonts.labelFont);
  for (const KeyLetter& k : KEY_LETTERS) {
    drawTextAt(painter, KEY_WIDTH * k.key, isBlackKey(k.key) ? BLACK_LETTER_ROW : WHITE_LETTER_ROW,
               k.letter);
  }
}

void drawDrumLabels(QPainter& painter, const ViewFonts& fonts) {
  painter.setPen(LABEL_GRAY);
  painter.setFont(fonts.rotatedFont);
  for (int row = 0; row < DRUM_KEY_COUNT; ++row) {
    // Names longer than the strip are cut off at the backdrop's bottom edge.
    drawRotatedText(painter, KEY_WIDTH * drumKeys[row] + 9, LABEL_STRIP,
                    QString::fromLatin1(drumNames[row].data()));
  }
}

QImage makeBackdrop(const ViewFonts& fonts, bool drums) {
  QImage image(CANVAS_WIDTH, CANVAS_HEIGHT, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  drawGrid(painter);
  if (drums) {
    drawDrumLabels(painter, fonts);
  } else {
    drawNoteLabels(painter, fonts);
  }
  return image;
}

// ---------------------------------------------------------------------------------------------
// 3. The full paint

// A one-row line from x a to x b covers the pixels a to b - 1.
void horizontalLine(QPainter& painter, int a, int b, int clientRow, const QColor& colour) {
  painter.fillRect(a, clientRow - TOP, b - a, 1, colour);
}

void drawMeasureLabel(QPainter& painter, const ViewFonts& fonts, const AppState& app) {
  char text[32];
  std::snprintf(text, sizeof text, "Meas: %i", app.view.scrollStep / app.timing.stepsPerMeasure);
  painter.setFont(fonts.windowFont);
  const QFontMetrics metrics(painter.font());
  const QString label = QString::fromLatin1(text);
  // Opaque: the label's cell is black behind the gray letters.
  painter.fillRect(0, WHITE_LETTER_ROW, metrics.horizontalAdvance(label), metrics.height(), BLACK);
  painter.setPen(LABEL_GRAY);
  drawTextAt(painter, 0, WHITE_LETTER_ROW, label);
}

void drawGridLines(QPainter& painter, const AppState& app) {
  const ViewState& view = app.view;
  const int32_t stepsPerMeasure = app.timing.stepsPerMeasure;
  if (!view.zoomed) {
    // Lines are drawn down to the bottom of the view at the end of the scroll range.
    const int32_t last = scrollMaximum(app.store, app.timing) + (VIEW_BOTTOM - TOP);
    const int32_t first = std::max(0, view.scrollStep - stepsPerMeasure);
    for (int32_t s = first - first % stepsPerMeasure; s < last; s += stepsPerMeasure) {
      const int32_t y = TOP + s - view.scrollStep;
      if (y > VIEW_TOP && y < VIEW_BOTTOM) horizontalLine(painter, 0, VIEW_WIDTH, y, BLACK);
    }
    return;
  }
  const int32_t first = stepsPerMeasure * (view.scrollStep / stepsPerMeasure);
  for (int32_t s = first; s < first + 8 * stepsPerMeasure; s += 4) {
    const int32_t y = TOP + 4 * (s - view.scrollStep);
    if (y > VIEW_TOP && y < VIEW_BOTTOM) {
      horizontalLine(painter, 0, VIEW_WIDTH, y, s % stepsPerMeasure == 0 ? WHITE : BLACK);
    }
  }
}

// The first event of the song at or after time.
int32_t firstEventAt(const EventArray& events, int64_t time) {
  const TimedMessage* found = std::partition_point(
      events.begin(), events.end(), [time](const TimedMessage& e) { return e.time < time; });
  return static_cast<int32_t>(found - events.begin());
}

// The earliest time whose row lies below the top row of the view.
int64_t firstTimeBelowTop(const AppState& app) {
  return (int64_t{app.view.scrollStep} + 1) * app.timing.msPerStep;
}

// A note-on above the view without an end is drawn as a one-row mark on the view's top row.
void drawEndlessNotesAbove(QPainter& painter, const AppState& app, const NoteEndIndex& ends) {
  const int channel = app.selection.currentChannel;
  const int64_t below = firstTimeBelowTop(app);
  for (int key = 0; key < 256; ++key) {
    if (ends.firstEndlessNote(channel, key) < below) {
      painter.fillRect(KEY_WIDTH * key, 0, 6, 1, NOTE_OUTLINE);
    }
  }
}

// Draws the channel's notes and ticks; returns at the first note-on at or below the bottom.
// The walk starts at the first note that reaches into the view or the first event below its
// top row, whichever comes first: nothing earlier shows but the marks of notes without ends.
void drawEvents(QPainter& painter, const AppState& app) {
  const EventStore& store = app.store;
  const EventArray& events = store.songEvents;
  const int channel = app.selection.currentChannel;
  const NoteEndIndex& ends = currentNoteEnds(app.view, store);
  const int64_t below = firstTimeBelowTop(app);
  drawEndlessNotesAbove(painter, app, ends);
  const int32_t reaching =
      below > INT32_MAX ? NoteEndIndex::NONE
                        : ends.firstNoteEndingAtOrAfter(channel, static_cast<int32_t>(below));
  const int32_t start = std::min(reaching, firstEventAt(events, below));
  for (int32_t i = start; i < events.count; ++i) {
    const TimedMessage& event = events[i];
    const uint32_t message = event.message;
    if (channelOf(message) != channel) continue;
    const uint32_t kind = kindOf(message);
    const int data1 = data1Of(message);
    const int data2 = data2Of(message);
    if (kind == 0x90) {
      if (data2 == 0) continue;
      const int32_t top = std::max(rowOfTime(app.view, app.timing, event.time), VIEW_TOP);
      if (top >= VIEW_BOTTOM) return;
      const int32_t end = ends.endOf(i);
      int32_t bottom = top + 1;
      if (end != 0) {
        bottom =
            std::clamp(rowOfTime(app.view, app.timing, events[end].time), VIEW_TOP, VIEW_BOTTOM);
      }
      if (bottom <= VIEW_TOP) continue;
      const int height = bottom - top;
      if (height <= 0) continue;  // ends in its start row
      const int x = KEY_WIDTH * data1;
      painter.fillRect(x, top - TOP, 6, height, NOTE_OUTLINE);
      if (height > 2) painter.fillRect(x + 1, top - TOP + 1, 4, height - 2, QColor(0, data2, 0));
      continue;
    }
    if (kind != 0xB0 && kind != 0xA0 && kind != 0xE0) continue;
    const int32_t y = rowOfTime(app.view, app.timing, event.time);
    if (y <= VIEW_TOP || y >= VIEW_BOTTOM) continue;
    if (kind == 0xB0) {
      horizontalLine(painter, 0, 14, y, CONTROLLER_TICK);
    } else if (kind == 0xA0) {
      horizontalLine(painter, 14, 28, y, CONTROLLER_TICK);
    } else {
      horizontalLine(painter, KEY_WIDTH * data2, KEY_WIDTH * data2 + 6, y, PITCH_WHEEL_TICK);
    }
  }
}

void drawSelectedMarks(QPainter& painter, const AppState& app) {
  const EventArray& events = app.store.songEvents;
  const std::vector<int32_t>& selected = app.store.selectedNotes;
  // The selected notes are in song order: skip those above the view without walking them.
  const int64_t below = firstTimeBelowTop(app);
  const auto first = std::partition_point(selected.begin(), selected.end(), [&](int32_t p) {
    return p >= 0 && p < events.count && events[p].time < below;
  });
  for (auto at = first; at != selected.end(); ++at) {
    const int32_t position = *at;
    if (position < 0 || position >= events.count) continue;
    const int32_t y = rowOfTime(app.view, app.timing, events[position].time);
    if (y <= VIEW_TOP) continue;
    if (y >= VIEW_BOTTOM) return;
    const int x = KEY_WIDTH * data1Of(events[position].message);
    horizontalLine(painter, x, x + 5, y, WHITE);
  }
}

void drawLyrics(QPainter& painter, const ViewFonts& fonts, const AppState& app) {
  painter.setFont(fonts.windowFont);
  painter.setPen(LABEL_GRAY);
  for (const TextEvent* lyric = app.store.lyricList.head(); lyric; lyric = lyric->next) {
    const int32_t y = rowOfTime(app.view, app.timing, lyric->time);
    if (y <= VIEW_TOP) continue;
    if (y >= VIEW_BOTTOM) return;
    drawTextAt(painter, 832, y - TOP,
               QString::fromLatin1(lyric->textView().data(),
                                   static_cast<qsizetype>(lyric->textView().size())));
  }
}

// The rectangle brightens what it covers: outline and fill are ORed onto the picture.
void drawSelectionRectangle(QPainter& painter, const AppState& app) {
  const Selection& selection = app.selection;
  const int32_t top =
      std::clamp(rowOfTime(app.view, app.timing, selection.selectionStart), VIEW_TOP, VIEW_BOTTOM);
  const int32_t bottom =
      std::clamp(rowOfTime(app.view, app.timing, selection.selectionEnd), VIEW_TOP, VIEW_BOTTOM);
  const int32_t left = std::min(selection.selectionLeft, selection.selectionRight);
  const int32_t right = std::max(selection.selectionLeft, selection.selectionRight);
  const int32_t upper = std::min(top, bottom);
  const int32_t lower = std::max(top, bottom);
  const int width = right - left;
  const int height = lower - upper;
  if (width <= 0 || height <= 0) return;
  painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  const int y = upper - TOP;
  painter.fillRect(left, y, width, height, SELECTION_FILL);
  painter.fillRect(left, y, width, 1, WHITE);
  painter.fillRect(left, y + height - 1, width, 1, WHITE);
  painter.fillRect(left, y, 1, height, WHITE);
  painter.fillRect(right - 1, y, 1, height, WHITE);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---------------------------------------------------------------------------------------------
// 4. The play line: XOR, so drawing the same row twice restores the picture.

void xorLine(QImage& canvas, int clientRow) {
  QPainter painter(&canvas);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  horizontalLine(painter, 0, VIEW_WIDTH, clientRow, WHITE);
}

int32_t playLineRow(const AppState& app, int32_t songTimeNow) {
  return std::clamp(rowOfTime(app.view, app.timing, songTimeNow), VIEW_TOP, VIEW_BOTTOM);
}

bool rowInView(int32_t clientRow) {
  return clientRow > VIEW_TOP && clientRow < VIEW_BOTTOM;
}

void movePlayLine(ViewCanvas& view, const AppState& app, int32_t songTimeNow, int32_t& playLineY) {
  const int32_t y = playLineRow(app, songTimeNow);
  if (y == playLineY) return;
  if (rowInView(playLineY)) xorLine(view.canvas, playLineY);
  if (rowInView(y)) xorLine(view.canvas, y);
  playLineY = y;
}

}  // namespace

ViewFonts loadViewFonts() {
  static const QString family = [] {
    initWindowResources();
    const int id = QFontDatabase::addApplicationFont(":/fonts/DejaVuSans.ttf");
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString("DejaVu Sans") : families.first();
  }();
  return {viewFont(family), viewFont(family), viewFont(family)};
}

void buildBackdrops(ViewCanvas& view, const ViewFonts& fonts) {
  view.fonts = fonts;
  view.noteBackdrop = makeBackdrop(fonts, false);
  view.drumBackdrop = makeBackdrop(fonts, true);
  view.canvas = QImage(CANVAS_WIDTH, CANVAS_HEIGHT, QImage::Format_RGB32);
  view.canvas.fill(BLACK);
}

void releaseBackdrops(ViewCanvas& view) {
  view.noteBackdrop = QImage();
  view.drumBackdrop = QImage();
  view.canvas = QImage();
}

void paintView(ViewCanvas& view, const AppState& app, bool playing, int32_t songTimeNow,
               int32_t& playLineY) {
  if (view.canvas.isNull()) return;
  if (playing) {
    movePlayLine(view, app, songTimeNow, playLineY);
    return;
  }
  const bool drums = app.selection.currentChannel == 9;
  view.canvas = drums ? view.drumBackdrop : view.noteBackdrop;
  view.canvas.detach();
  QPainter painter(&view.canvas);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  drawMeasureLabel(painter, view.fonts, app);
  drawGridLines(painter, app);
  drawEvents(painter, app);
  drawSelectedMarks(painter, app);
  drawLyrics(painter, view.fonts, app);
  drawSelectionRectangle(painter, app);
}

void paintViewWithPlayLine(ViewCanvas& view, const AppState& app, int32_t songTimeNow,
                           int32_t& playLineY) {
  paintView(view, app, false, 0, playLineY);
  if (view.canvas.isNull()) return;
  playLineY = playLineRow(app, songTimeNow);
  if (rowInView(playLineY)) xorLine(view.canvas, playLineY);
}

}  // namespace sonvel
