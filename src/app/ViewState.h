#pragma once

#include <cstdint>

#include "model/EventStore.h"
#include "model/NoteEndIndex.h"
#include "model/Selection.h"
#include "model/SongTiming.h"

namespace sonvel {

// Client geometry of the main window, in pixels (ranges include both ends): the toolbar above
// VIEW_TOP, the note view, the label strip from VIEW_BOTTOM to the client's last row.
inline constexpr int VIEW_TOP = 32;                  // first row of the note view
inline constexpr int VIEW_BOTTOM = 544;              // first row of the label strip
inline constexpr int CLIENT_HEIGHT = 608;            // client rows 0-607
inline constexpr int VIEW_WIDTH = PITCH_AXIS_WIDTH;  // note view columns 0-895, one per unit
inline constexpr int MIN_SCROLL_MAX = 4096;          // the measure scrollbar's least maximum
// Steps of one page: one step per row of the note view, unzoomed.
inline constexpr int SCROLL_PAGE = VIEW_BOTTOM - VIEW_TOP;

// What the note view shows and what the mouse is doing. One instance for the whole run;
// scrollStep and zoomed survive New and Open.
struct ViewState {
  int32_t scrollStep = 0;  // grid step in the top row, 0-scrollMaximum; the scrollbar position
  int32_t zoomed = 0;      // 0: one row per step; 1: four rows per step

  // The row of the play line on the canvas, set by the start of playback to the row of the
  // start position without drawing it; the painter moves it with XOR.
  int32_t playLineY = VIEW_TOP;

  int32_t dragging = 0;         // a left-button selection drag is running
  int32_t rightButtonDown = 0;  // the right button went down over the client area

  // What a right-button drag records during a recording; at most one of the last two is set.
  int32_t mouseActionVolume = 0;
  int32_t mouseActionPitchWheel = 0;
  int32_t mouseActionModWheel = 0;

  // Where the song's notes end, for drawing: a cache that the paint fills, so mutable; stale
  // once the song changed (markSongChanged).
  mutable NoteEndIndex noteEnds;
  mutable bool noteEndsStale = true;
};

// The measure scrollbar's maximum: MIN_SCROLL_MAX, or for a longer song its last step (of an event
// or a lyric) plus one page, so that the end of any song can reach the top row.
int32_t scrollMaximum(const EventStore& store, const SongTiming& timing);

// After a change of the song: the note-end index is rebuilt before the next paint, and a
// scroll position beyond the new maximum comes back to it.
void markSongChanged(ViewState& view, const EventStore& store, const SongTiming& timing);

// During playback: when the play line, last drawn inside the view (playLineY), reaches its
// bottom row or beyond, the view turns the page so that the line's step is the top row (at most
// maximum). A line the user scrolled out of the view is left there. Returns whether it turned.
bool turnPageToPlayLine(ViewState& view, const SongTiming& timing, int32_t songTimeNow,
                        int32_t maximum);

// The note-end index for the song as it is now, rebuilt when the song changed since.
const NoteEndIndex& currentNoteEnds(const ViewState& view, const EventStore& store);

// Client row of a song time (ms): 32 + f * (time / msPerStep - scrollStep), f = 4 when zoomed.
// Not clamped: rows outside the note view are the caller's to skip or clamp.
int32_t rowOfTime(const ViewState& view, const SongTiming& timing, int32_t time);

// Song time (ms) at a client row: the start of the step under it when zoomed, otherwise the
// start of the measure that holds that step. Rows above the view give times before the start.
int32_t timeAtRow(const ViewState& view, const SongTiming& timing, int32_t y);

}  // namespace sonvel
