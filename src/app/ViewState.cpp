/*
 * Converts between song time and rows of the note view, and keeps the scroll position within a
 * maximum taken from the song's last event or lyric. It also turns the page during playback and
 * caches the note-end index until a change marks it stale. markSongChanged links a song change to
 * both the cache and the scroll clamp.
 */
#include "app/ViewState.h"

#include <algorithm>

namespace sonvel {

int32_t rowOfTime(const ViewState& view, const SongTiming& timing, int32_t time) {
  const int32_t rowsPerStep = view.zoomed ? 4 : 1;
  // Example: msPerStep 100, scrollStep 10, zoomed, time 1250 gives step 12 and row 32 + 4 * (12 -
  // 10) = 40; the integer division drops the part of a step.
  return VIEW_TOP + rowsPerStep * (time / timing.msPerStep - view.scrollStep);
}

int32_t timeAtRow(const ViewState& view, const SongTiming& timing, int32_t y) {
  int32_t r = y - VIEW_TOP;
  if (view.zoomed) r /= 4;
  int32_t step = r + view.scrollStep;
  // Unzoomed, the step rounds down to its measure's first step: with 16 steps per measure, step 37
  // becomes 32.
  if (!view.zoomed) step = timing.stepsPerMeasure * (step / timing.stepsPerMeasure);
  return step * timing.msPerStep;
}

int32_t scrollMaximum(const EventStore& store, const SongTiming& timing) {
  int64_t lastTime = 0;
  const EventArray& song = store.songEvents;
  if (song.count > 0) lastTime = song[song.count - 1].time;
  if (const TextEvent* lyric = store.lyricList.tail())
    lastTime = std::max<int64_t>(lastTime, lyric->time);
  // A msPerStep below 1 counts as 1, so the division never divides by zero; the clamp then keeps
  // the result between MIN_SCROLL_MAX and INT32_MAX / 8.
  const int64_t msPerStep = std::max(timing.msPerStep, int32_t{1});
  const int64_t maximum = lastTime / msPerStep + SCROLL_PAGE;
  return static_cast<int32_t>(std::clamp<int64_t>(maximum, MIN_SCROLL_MAX, INT32_MAX / 8));
}

void markSongChanged(ViewState& view, const EventStore& store, const SongTiming& timing) {
  view.noteEndsStale = true;
  view.scrollStep = std::min(view.scrollStep, scrollMaximum(store, timing));
}

bool turnPageToPlayLine(ViewState& view, const SongTiming& timing, int32_t songTimeNow,
                        int32_t maximum) {
  if (view.playLineY >= VIEW_BOTTOM) return false;
  if (rowOfTime(view, timing, songTimeNow) < VIEW_BOTTOM) return false;
  const int32_t step = songTimeNow / std::max(timing.msPerStep, int32_t{1});
  view.scrollStep = std::clamp(step, int32_t{0}, maximum);
  return true;
}

const NoteEndIndex& currentNoteEnds(const ViewState& view, const EventStore& store) {
  // The count check catches a change nobody marked; the flag the ones that keep the count.
  if (view.noteEndsStale || view.noteEnds.builtCount() != store.songEvents.count) {
    view.noteEnds.build(store.songEvents);
    view.noteEndsStale = false;
  }
  return view.noteEnds;
}

}  // namespace sonvel
