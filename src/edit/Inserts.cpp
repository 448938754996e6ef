/*
 * Builds runs of controller and pitch-wheel messages in store.insertBuffer, timed as offsets from
 * selectionStart and written on channel 0 (status 0xB0 or 0xE0), then hands the buffer to
 * mergeOnCurrentChannel. Every builder asks insertFits for its worst-case event count before it
 * resets insertBuffer.count, so a refused insert leaves the buffer as it was. The fixed-shape
 * inserts pass a literal list through insertEvents. Fades, trills and slides compute their events
 * in loops.
 */
#include "edit/Inserts.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "edit/Clipboard.h"

namespace sonvel {

namespace {

int32_t rangeLength(const Selection& selection) {
  // A reversed range gives 0 (for example, start 500 and end 300), so the closing event of a span
  // lands at offset 0 together with the opening one.
  return std::max(0, selection.selectionEnd - selection.selectionStart);
}

uint32_t controlChange(int controller, int value) {
  return packMessage(0xB0, static_cast<uint32_t>(controller), static_cast<uint32_t>(value));
}

uint32_t pitchWheel(int coarse) {
  // The wheel value goes in the second data byte and the first stays 0; 64 there is the centre
  // that trills and slides return to.
  return packMessage(0xE0, 0, static_cast<uint32_t>(coarse));
}

bool insertEvents(EventStore& store, const Selection& selection,
                  std::initializer_list<TimedMessage> events) {
  // Capacity is checked against the list size before the buffer is cleared, so a false return
  // leaves insertBuffer untouched.
  if (!insertFits(store, static_cast<int64_t>(events.size()))) return false;
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  for (const TimedMessage& e : events) insert[insert.count++] = e;
  // Entries are copied in list order, and that order is what the merge receives for events sharing
  // an offset.
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

}  // namespace

bool insertControllerSpan(EventStore& store, const Selection& selection, int controller) {
  return insertEvents(store, selection,
                      {{0, controlChange(controller, 127)},
                       {rangeLength(selection), controlChange(controller, 0)}});
}

bool insertPortamentoSetup(EventStore& store, const Selection& selection) {
  return insertEvents(store, selection,
                      {{0, controlChange(CC_PORTAMENTO, 127)},
                       {0, controlChange(CC_PORTAMENTO_TIME, 0)},
                       {0, controlChange(CC_PORTAMENTO_TIME_FINE, 1)},
                       {0, controlChange(CC_PORTAMENTO_CONTROL, 0)}});
}

bool insertModulation(EventStore& store, const Selection& selection, int value) {
  return insertEvents(store, selection,
                      {{0, controlChange(CC_MODULATION, value)},
                       {rangeLength(selection), controlChange(CC_MODULATION, 0)}});
}

bool insertPan(EventStore& store, const Selection& selection, int value) {
  return insertEvents(
      store, selection,
      {{0, controlChange(CC_PAN, value)}, {rangeLength(selection), controlChange(CC_PAN, 64)}});
}

bool insertFade(EventStore& store, const Selection& selection, FadeDirection direction) {
  constexpr int32_t FADE_STEP_MS = 16;
  const int32_t length = rangeLength(selection);
  // An empty range returns true without touching insertBuffer or merging.
  if (length <= 0) return true;
  // A value is written only where it changes, so at most 100 of them and the closing 100.
  const int64_t steps = (static_cast<int64_t>(length) + FADE_STEP_MS - 1) / FADE_STEP_MS;
  // For a 10000 ms fade, steps is 625, but the request is only 101.
  if (!insertFits(store, std::min<int64_t>(steps, 100) + 1)) return false;
  // Single precision, the precision the fade is defined in; a double could round some steps
  // to the neighbouring value.
  const float perMs = static_cast<float>(100.0 / length);
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  // Starts below every clamped value, so the step at offset 0 is always written.
  int previous = -1;
  for (int32_t off = 0; off < length; off += FADE_STEP_MS) {
    // Falling starts at 99 and subtracts the same slope; with length 100 it writes 99, 83, 67, 51,
    // 35, 19, 3.
    const float x = direction == FadeDirection::Rising ? static_cast<float>(off) * perMs
                                                       : 99.0f - static_cast<float>(off) * perMs;
    // Rounding of perMs must not carry a very long fade past the ends of its run.
    const int value = std::clamp(static_cast<int>(x), 0, 99);
    if (value == previous) continue;
    insert[insert.count++] = {off, controlChange(CC_VOLUME, value)};
    previous = value;
  }
  // The closing 100 sits at the range end, after the last step offset.
  insert[insert.count++] = {length, controlChange(CC_VOLUME, 100)};
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool insertTrill(EventStore& store, const Selection& selection, int32_t gridMs) {
  constexpr int TRILL_UP = 72, CENTRE = 64;
  const int64_t length = rangeLength(selection);
  // A gridMs of 0 or less gives no steps, and the buffer is then merged empty. Example: length 100
  // and grid 30 give 4 steps at 0, 30, 60, 90 with values 72, 64, 72, 64.
  const int64_t steps = gridMs > 0 ? (length + gridMs - 1) / gridMs : 0;
  // The extra slot is for the closing centre added below.
  if (!insertFits(store, steps + 1)) return false;
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  for (int64_t n = 0; n < steps; ++n) {
    insert[insert.count++] = {static_cast<int32_t>(n * gridMs),
                              pitchWheel(n % 2 == 0 ? TRILL_UP : CENTRE)};
  }
  // An odd step count ends on 72. Example: length 70 and grid 30 give 72, 64, 72 at 0, 30, 60, so
  // a centre goes at 90, past the range end.
  if (insert.count > 0 && data2Of(insert[insert.count - 1].message) == TRILL_UP) {
    insert[insert.count] = {insert[insert.count - 1].time + gridMs, pitchWheel(CENTRE)};
    ++insert.count;
  }
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool insertSlides(EventStore& store, const Selection& selection, int32_t slideMs) {
  constexpr int CENTRE = 64, SLIDE_STEPS = 8;
  const std::vector<int32_t>& notes = store.selectedNotes;
  const int64_t pairs = notes.size() > 1 ? static_cast<int64_t>(notes.size()) - 1 : 0;
  // Each adjacent pair adds at most 8 ramp events and one centre, hence 9 per pair; with fewer
  // than two selected notes the request is 0.
  if (!insertFits(store, pairs * (SLIDE_STEPS + 1))) return false;
  const EventArray& song = store.songEvents;
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  // When a slide is longer than the gap since the previous note's return to the centre, it is
  // squeezed into that gap: two slides never overlap, and the buffer stays in time order.
  int64_t previousCentre = std::numeric_limits<int64_t>::min();
  // Pairs follow the order of selectedNotes, so previousCentre is the centre written for the pair
  // handled just before.
  for (size_t i = 0; i + 1 < notes.size(); ++i) {
    const int32_t p = notes[i], q = notes[i + 1];
    if (!isSelectableNote(store, p) || !isSelectableNote(store, q)) continue;
    // diff is the key of q minus the key of p, read from the first data byte of each song event.
    const int diff = data1Of(song[q].message) - data1Of(song[p].message);
    const int64_t noteAt = static_cast<int64_t>(song[q].time) - selection.selectionStart;
    int64_t length = slideMs;
    // Example: previous centre at 100, this note at 150, slideMs 80. Since 150 - 80 = 70 lies
    // before 100, length becomes 50; two notes at the same time give 0 and only the centre.
    if (noteAt - length < previousCentre) length = std::max<int64_t>(0, noteAt - previousCentre);
    if (length > 0) {
      // Single precision for the step sizes and their multiples, the precision a slide is
      // defined in; a double could round some values to the neighbouring one.
      const float a = static_cast<float>(diff * 0.5);
      // s is length / 8, so the eight ramp times are start, start + s, ..., start + 7s, all before
      // noteAt.
      const float s = static_cast<float>(static_cast<double>(length) * 0.125);
      const int64_t start = noteAt - length;
      for (int k = 0; k < SLIDE_STEPS; ++k) {
        const float dt = static_cast<float>(k) * s;
        const float dv = static_cast<float>(k) * a;
        const auto at = static_cast<int64_t>(static_cast<double>(start) + dt);
        // Example: diff 2 and slideMs 80 give values 64..71 at noteAt - 80, -70, ..., -10; diff 24
        // would reach 148 at k = 7 and is clamped to 127.
        const int value = std::clamp(static_cast<int>(CENTRE + static_cast<double>(dv)), 0, 127);
        insert[insert.count++] = {static_cast<int32_t>(at), pitchWheel(value)};
      }
    }
    // The centre is written for every pair of selectable notes, even when the ramp is skipped.
    insert[insert.count++] = {static_cast<int32_t>(noteAt), pitchWheel(CENTRE)};
    previousCentre = noteAt;
  }
  // Merged even when no pair added anything.
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

}  // namespace sonvel
