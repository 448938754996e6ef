#include "edit/Transforms.h"

#include <algorithm>
#include <cmath>

#include "edit/Clipboard.h"

namespace sonvel {

namespace {

// Length of the selected range in ms; a reversed range counts as empty.
int64_t rangeLength(const Selection& selection) {
  return std::max<int64_t>(0,
                           static_cast<int64_t>(selection.selectionEnd) - selection.selectionStart);
}

// A draw scaled to 0..top-1: floor(r x top / 32767), the one draw of 32767 folded onto top - 1.
int scaledDraw(RandomState& random, int top) {
  const int d = static_cast<int>(std::floor(drawRandom(random) * static_cast<double>(top) / 32767));
  return std::min(d, top - 1);
}

// Calls visit(step, position) for the first sounding note-on of currentChannel in each of the
// 32 grid steps from selectionStart.
template <typename Visit>
void forFirstNoteOfEachStep(const EventStore& store, const Selection& selection, int32_t gridMs,
                            Visit visit) {
  if (gridMs <= 0) return;
  const EventArray& song = store.songEvents;
  const int64_t start = selection.selectionStart;
  const int64_t end = start + 32 * static_cast<int64_t>(gridMs);
  const uint32_t noteOn = 0x90u + static_cast<uint32_t>(selection.currentChannel);
  uint32_t seen = 0;  // one bit per step already visited
  for (int32_t p = 0; p < song.count; ++p) {
    const TimedMessage& e = song[p];
    if (e.time < start) continue;
    if (e.time >= end) break;
    if (statusOf(e.message) != noteOn || data2Of(e.message) == 0) continue;
    const int step = static_cast<int>((e.time - start) / gridMs);
    if (seen & (1u << step)) continue;
    seen |= 1u << step;
    visit(step, p);
  }
}

// The selection with an empty time range at its start: pasting with it leaves selectedNotes
// empty without a rebuild pass over the song.
Selection unselectedAtStart(const Selection& selection) {
  Selection empty = selection;
  empty.selectionEnd = empty.selectionStart;
  return empty;
}

}  // namespace

int32_t drawRandom(RandomState& random) {
  random.next = random.next * 1103515245u + 12345u;
  return static_cast<int32_t>((random.next / 65536u) % 32768u);
}

void alignToGrid(EventStore& store, const Selection& selection, int32_t gridMs) {
  cutSelection(store, selection);
  store.insertBuffer.copyFrom(store.clipboard);
  // Snapping never reorders: it is monotonic in time.
  for (TimedMessage& e : store.insertBuffer) e.time = snapToGrid(e.time, gridMs);
  // The notes just removed are merged back, so the result always fits.
  mergeAtOffset(store, selection.selectionStart);
}

void modifyTranspose(EventStore& store, Selection& selection, const SongTiming& timing,
                     int32_t patternLength, int semitones) {
  selectAll(selection, timing, patternLength);
  cutSelection(store, selection);
  // Fits: the notes just removed come back. They stay unselected, as after Cut.
  pasteTransposed(store, unselectedAtStart(selection), semitones);
}

void modifyVolume(EventStore& store, Selection& selection, const SongTiming& timing,
                  int32_t patternLength, int tenths) {
  selectAll(selection, timing, patternLength);
  cutSelection(store, selection);
  pasteScaledVelocity(store, unselectedAtStart(selection), tenths);
}

void readStepPattern(const EventStore& store, const Selection& selection, const SongTiming& timing,
                     StepPattern& pattern) {
  pattern.fill(1);
  forFirstNoteOfEachStep(store, selection, timing.msPerStep, [&](int step, int32_t p) {
    pattern[step] = static_cast<uint8_t>(data2Of(store.songEvents[p].message));
  });
}

void applyStepPattern(EventStore& store, const Selection& selection, const SongTiming& timing,
                      const StepPattern& pattern) {
  const int steps = std::min<int>(timing.stepsPerMeasure, static_cast<int>(pattern.size()));
  forFirstNoteOfEachStep(store, selection, timing.msPerStep, [&](int step, int32_t p) {
    if (step >= steps) return;
    uint32_t& message = store.songEvents[p].message;
    const uint32_t velocity = std::clamp<uint32_t>(pattern[step], 1, 127);
    message = velocity * 65536u + (message & 0xFFFFu);
  });
}

void randomizeVelocities(EventStore& store, const Selection& selection, RandomState& random) {
  const uint32_t noteOn = 0x90u + static_cast<uint32_t>(selection.currentChannel);
  for (TimedMessage& e : store.songEvents) {
    if (e.time < selection.selectionStart || e.time >= selection.selectionEnd) continue;
    if (statusOf(e.message) != noteOn || data2Of(e.message) == 0) continue;
    const int velocity = std::max(data2Of(e.message) - scaledDraw(random, 32), 1);
    e.message = packMessage(noteOn, static_cast<uint32_t>(data1Of(e.message)),
                            static_cast<uint32_t>(velocity));
  }
  selectInRectangle(store, selection);
}

bool detune(EventStore& store, const Selection& selection, RandomState& random) {
  constexpr int64_t WOBBLE_MS = 250;
  const int64_t count = (rangeLength(selection) + WOBBLE_MS - 1) / WOBBLE_MS;
  if (!insertFits(store, count)) return false;
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  for (int64_t t = 0; t < rangeLength(selection); t += WOBBLE_MS) {
    const auto coarse = static_cast<uint32_t>(scaledDraw(random, 10));
    insert[insert.count++] = {static_cast<int32_t>(t),
                              packMessage(0xE0u + selection.currentChannel, 0, coarse)};
  }
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool insertStepNotes(EventStore& store, const Selection& selection, int32_t gridMs) {
  const int64_t length = rangeLength(selection);
  const int64_t notes = gridMs > 0 ? (length + gridMs - 1) / gridMs : 0;
  if (!insertFits(store, 2 * notes)) return false;
  const auto key = static_cast<uint32_t>(insertKey(selection));
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  for (int64_t n = 0; n < notes; ++n) {
    const auto at = static_cast<int32_t>(n * gridMs);
    insert[insert.count++] = {at, packMessage(0x90, key, 96)};
    insert[insert.count++] = {at + gridMs, packMessage(0x80, key, 0)};
  }
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

}  // namespace sonvel
