#include "app/Mouse.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/UndoSteps.h"
#include "app/UserInterface.h"
#include "app/ViewState.h"
#include "edit/Clipboard.h"
#include "midiio/Recorder.h"

namespace sonvel {
namespace {

// Auto-scroll of a selection drag: beyond the rows within 16 of the view's edges, by a step
// size.
constexpr int AUTO_SCROLL_BELOW = VIEW_BOTTOM - 16;
constexpr int AUTO_SCROLL_ABOVE = VIEW_TOP + 16;
constexpr int32_t AUTO_SCROLL_STEPS = 8;
// Song time (ms) that must pass between two messages made by the mouse during a recording.
constexpr uint32_t MOUSE_MESSAGE_GAP = 100;

// 127 times a fraction limited to 0-1, truncated.
int32_t scaled127(double fraction) {
  return static_cast<int32_t>(127.0 * std::clamp(fraction, 0.0, 1.0));
}

void setScroll(AppState& app, UserInterface& ui, int32_t step) {
  app.view.scrollStep = std::clamp(step, int32_t{0}, scrollMaximum(app.store, app.timing));
  ui.repaintView();
}

// The pitch-wheel or modulation gesture of a recording and the Volume action's keyboard
// velocity.
void recordGesture(AppState& app, int x, int y) {
  ViewState& view = app.view;
  TransportState& transport = app.transport;
  const uint32_t songTime = transport.songTime;
  const bool due = songTime > transport.lastMouseEventTime + MOUSE_MESSAGE_GAP;
  if (view.rightButtonDown && due && (view.mouseActionPitchWheel || view.mouseActionModWheel)) {
    const uint32_t value = static_cast<uint32_t>(scaled127(static_cast<double>(x) / VIEW_WIDTH));
    transport.lastMouseEventTime = songTime;
    const uint32_t message =
        view.mouseActionPitchWheel ? 0xE0u + (value << 16) : 0x1B0u + (value << 16);
    recordShortMessage(app.engine, transport, app.store.insertBuffer, MIM_DATA, message, songTime);
  }
  if (view.mouseActionVolume) {
    transport.keyboardVelocity =
        127 - scaled127(static_cast<double>(y - VIEW_TOP) / (VIEW_BOTTOM - VIEW_TOP));
  }
}

// Sets the velocity of every selected note from the pointer's height. No undo, no event moves.
void velocityDrag(AppState& app, UserInterface& ui, int y) {
  const int32_t velocity =
      scaled127(1.0 - static_cast<double>(y - VIEW_TOP) / (VIEW_BOTTOM - VIEW_TOP));
  EventArray& events = app.store.songEvents;
  for (int32_t position : app.store.selectedNotes) {
    if (position < 0 || position >= events.count) continue;
    TimedMessage& event = events[position];
    event.message = (event.message & 0xFFFFu) + (static_cast<uint32_t>(velocity) << 16);
  }
  markSongChanged(app.view, app.store, app.timing);  // velocity 0 turns a note into an end
  ui.repaintView();
}

}  // namespace

void beginDrag(AppState& app, int x, int y) {
  if (x < 0 || x > VIEW_WIDTH || y < VIEW_TOP || y > VIEW_BOTTOM) return;
  app.view.dragging = 1;
  const int32_t time = timeAtRow(app.view, app.timing, y);
  app.selection.selectionStart = time;
  app.selection.selectionEnd = time;
  app.selection.selectionLeft = x;
  app.selection.selectionRight = x;
}

void mouseMoved(AppState& app, UserInterface& ui, int x, int y) {
  ViewState& view = app.view;
  if (view.dragging) {
    // The time under the pointer before any scrolling of this move; not clamped, so a drag
    // above the view can reach before the song start.
    app.selection.selectionEnd = timeAtRow(view, app.timing, y);
    app.selection.selectionRight = x;
    const int32_t maximum = scrollMaximum(app.store, app.timing);
    if (y > AUTO_SCROLL_BELOW && view.scrollStep < maximum - AUTO_SCROLL_STEPS) {
      view.scrollStep += AUTO_SCROLL_STEPS;
    }
    if (y < AUTO_SCROLL_ABOVE && view.scrollStep > AUTO_SCROLL_STEPS) {
      view.scrollStep -= AUTO_SCROLL_STEPS;
    }
    ui.repaintView();
    return;
  }
  if (app.transport.recording) {
    recordGesture(app, x, y);
    return;
  }
  if (view.rightButtonDown) velocityDrag(app, ui, y);
}

void endDrag(AppState& app, UserInterface& ui) {
  app.view.dragging = 0;
  selectInRectangle(app.store, app.selection);
  ui.repaintView();
}

// A velocity drag is one undo step from the press to the release; a press also closes a drag
// whose release never came.
void rightButtonChanged(AppState& app, bool down) {
  beginUndoStep(app);
  closeUndoStep(app);
  app.view.rightButtonDown = down ? 1 : 0;
}

void wheelScroll(AppState& app, UserInterface& ui, int delta) {
  const int16_t d = static_cast<int16_t>(delta);  // the platform carries it in 16 bits
  setScroll(app, ui, app.view.scrollStep - d / 4);
}

void scrollbarScroll(AppState& app, UserInterface& ui, ScrollRequest request, int position) {
  const int32_t now = app.view.scrollStep;
  switch (request) {
    case ScrollRequest::LineUp:
      setScroll(app, ui, now - 4);
      return;
    case ScrollRequest::LineDown:
      setScroll(app, ui, now + 4);
      return;
    case ScrollRequest::ThumbPosition:
    case ScrollRequest::ThumbTrack:
      setScroll(app, ui, position);
      return;
    default:
      return;
  }
}

}  // namespace sonvel
