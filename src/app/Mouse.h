#pragma once

#include <cstdint>

namespace sonvel {

struct AppState;
class UserInterface;

// The mouse in the note view, on client coordinates (x to the right, y downward from the top of
// the client area): the left-button selection drag with auto-scroll, the velocity drag with the
// right button, the recording gestures, the wheel and the measure scrollbar. None of them moves
// the keyboard focus. After any of them the scrollbar shows view.scrollStep. UI thread only.

// Left press: starts a selection drag at the pressed row and column; ignored outside x 0 to
// VIEW_WIDTH, y VIEW_TOP to VIEW_BOTTOM. No repaint.
void beginDrag(AppState& app, int x, int y);

// Pointer move: extends a running selection drag (scrolling 8 steps when the pointer is below
// row VIEW_BOTTOM - 16 or above row VIEW_TOP + 16); during a recording sends the pitch-wheel or
// modulation gesture and sets the keyboard velocity; otherwise, with the right button held, sets
// the velocity of the selected notes from the pointer's height (row VIEW_TOP gives 127, row
// VIEW_BOTTOM and below 0).
void mouseMoved(AppState& app, UserInterface& ui, int x, int y);

// Left release anywhere in the client area: ends the drag and selects the notes in the
// rectangle, also when no drag was running.
void endDrag(AppState& app, UserInterface& ui);

// Right button over the client area.
void rightButtonChanged(AppState& app, bool down);

// Wheel delta: 120 per notch away from the user; one notch moves 30 steps toward the start.
void wheelScroll(AppState& app, UserInterface& ui, int delta);

// A request of the measure scrollbar.
enum class ScrollRequest {
  LineUp,
  LineDown,
  ThumbPosition,
  ThumbTrack,
  PageUp,
  PageDown,
  Top,
  Bottom,
  EndScroll
};
// position is the thumb's position, read only for the two thumb requests and limited to the
// scroll range. The page,
// top, bottom and end requests change nothing.
void scrollbarScroll(AppState& app, UserInterface& ui, ScrollRequest request, int position);

}  // namespace sonvel
