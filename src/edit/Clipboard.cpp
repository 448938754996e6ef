/*
 * Implements selection and clipboard commands over an EventStore. selectInRectangle turns the
 * selection rectangle into positions in songEvents. selectedNoteEnds pairs each of those note-ons
 * with the event that ends it, and Copy, Cut and Delete all work from those pairs. Copy stages
 * note-ons in insertBuffer and later ends in playBuffer, then merges both into clipboard. Delete
 * overwrites the chosen events with REMOVAL_MARK and removeMarked compacts the song. Every paste
 * fills insertBuffer from clipboard, and on success ends in mergeAtOffset followed by a fresh
 * selectInRectangle.
 */
#include "edit/Clipboard.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace sonvel {

namespace {

// Saturates 64-bit time arithmetic at the int32 limits instead of wrapping, so a shifted time
// never changes sign.
int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Rebuilds the message with a new first data byte (the key for notes), keeping status and the
// second data byte.
uint32_t withData1(uint32_t message, int value) {
  return packMessage(statusOf(message), static_cast<uint32_t>(value),
                     static_cast<uint32_t>(data2Of(message)));
}

uint32_t withData2(uint32_t message, int value) {
  return packMessage(statusOf(message), static_cast<uint32_t>(data1Of(message)),
                     static_cast<uint32_t>(value));
}

// True for the note-off (0x8n) and note-on (0x9n) kinds, whose data bytes are key and velocity.
bool isNoteMessage(uint32_t message) {
  return kindOf(message) < 0xA0u;
}

}  // namespace

void selectInRectangle(EventStore& store, const Selection& selection) {
  store.selectedNotes.clear();
  const EventArray& song = store.songEvents;
  const uint32_t noteOn = 0x90u + static_cast<uint32_t>(selection.currentChannel);
  // Skips events before selectionStart, so the loop below can stop at the first event at or past
  // selectionEnd because songEvents is in time order; a reversed range stops at once.
  int32_t p = 0;
  while (p < song.count && song[p].time < selection.selectionStart) ++p;
  for (; p < song.count; ++p) {
    const TimedMessage& e = song[p];
    if (e.time >= selection.selectionEnd) break;
    if (e.time < selection.selectionStart) continue;
    // Only sounding note-ons of the current channel qualify; a note-on of velocity 0 is an end.
    if (statusOf(e.message) != noteOn || data2Of(e.message) == 0) continue;
    const int32_t x = KEY_WIDTH * data1Of(e.message);
    if (selection.selectionLeft <= x && x <= selection.selectionRight) {
      store.selectedNotes.push_back(p);
    }
  }
}

bool isSelectableNote(const EventStore& store, int32_t p) {
  return p >= 0 && p < store.songEvents.count && isSoundingNoteOn(store.songEvents[p].message);
}

std::vector<int32_t> selectedNoteEnds(const EventStore& store) {
  const std::vector<int32_t>& notes = store.selectedNotes;
  std::vector<int32_t> ends(notes.size(), 0);
  std::vector<size_t> order(notes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // order lists indexes of selectedNotes by ascending position, so the forward pass meets them in
  // song order while ends is still filled in selectedNotes order.
  if (!std::is_sorted(notes.begin(), notes.end())) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return notes[a] < notes[b]; });
  }
  // Pairing each note, last to first, with the first end after it that no later note took is
  // bracket matching: one forward pass with a stack of waiting notes per channel and key. An
  // end is what findNoteEnd accepts (isNoteEnd).
  constexpr size_t NONE = SIZE_MAX;
  // One stack per channel and key (16 x 256 groups), linked through below; top holds the index of
  // each group's latest waiting note, NONE when empty.
  std::vector<size_t> top(size_t{16} * 256, NONE);
  std::vector<size_t> below(notes.size(), NONE);
  // Channel from the status nibble, key from bits 8 to 15.
  auto groupOf = [](uint32_t message) {
    return (message & 0x0Fu) * 256 + ((message >> 8) & 0xFFu);
  };
  const EventArray& song = store.songEvents;
  size_t next = 0, waiting = 0;
  auto positionOf = [&](size_t k) {
    return k < order.size() ? notes[order[k]] : std::numeric_limits<int32_t>::max();
  };
  int32_t nextPosition = positionOf(0), lastPushed = -1;
  for (int32_t p = 0; p < song.count; ++p) {
    // With no note waiting, no end can be claimed, so the scan jumps to the next selected
    // position; past the last one, positionOf gives INT32_MAX and the loop stops.
    if (waiting == 0) {
      p = std::max(p, nextPosition);
      if (p >= song.count) break;
    }
    for (; nextPosition <= p; nextPosition = positionOf(++next)) {
      // A position listed twice in selectedNotes is pushed once, so the duplicate keeps end 0, as
      // does a position that is not a selectable note.
      if (nextPosition != p || p == lastPushed || !isSelectableNote(store, p)) continue;
      const size_t i = order[next];
      const uint32_t g = groupOf(song[p].message);
      below[i] = top[g];
      top[g] = i;
      lastPushed = p;
      ++waiting;
    }
    const uint32_t message = song[p].message;
    // Example: selected notes of one key at 3 and 5, with ends at 7 and 9. At 7 the top of the
    // stack is the note at 5, which takes 7. At 9 the note at 3 takes 9.
    if (waiting == 0 || !isNoteEnd(message)) continue;
    const uint32_t g = groupOf(message);
    if (top[g] == NONE) continue;
    const size_t i = top[g];
    ends[i] = p;
    top[g] = below[i];
    --waiting;
  }
  return ends;
}

void removeMarked(EventStore& store) {
  EventArray& song = store.songEvents;
  int32_t kept = 0;
  while (kept < song.count && kindOf(song[kept].message) != 0xF0u) ++kept;
  for (int32_t i = kept; i < song.count; ++i) {
    if (kindOf(song[i].message) != 0xF0u) song[kept++] = song[i];
  }
  song.count = kept;
}

namespace {

// One partition step after another over lo..hi. The two parts of a step are disjoint, so the
// order in which they are sorted does not change the result: the smaller part recurses, which
// bounds the depth, and the larger one continues in the loop.
void partitionExchangeSort(TimedMessage* e, int32_t lo, int32_t hi) {
  while (lo < hi) {
    // Partition around the middle element's time; when i and j cross, lo..j holds nothing later
    // than the pivot and i..hi nothing earlier.
    const int32_t pivot = e[lo + (hi - lo) / 2].time;
    int32_t i = lo, j = hi;
    while (i <= j) {
      while (e[i].time < pivot) ++i;
      while (e[j].time > pivot) --j;
      if (i <= j) std::swap(e[i++], e[j--]);
    }
    if (j - lo < hi - i) {
      partitionExchangeSort(e, lo, j);
      lo = i;
    } else {
      partitionExchangeSort(e, i, hi);
      hi = j;
    }
  }
}

}  // namespace

void sortByTime(EventArray& array) {
  if (array.count > 1) partitionExchangeSort(array.data(), 0, array.count - 1);
}

void sortByTimeStable(EventArray& array) {
  auto earlier = [](const TimedMessage& a, const TimedMessage& b) { return a.time < b.time; };
  // An array already in order is left as it is, without calling the sort.
  if (!std::is_sorted(array.begin(), array.end(), earlier)) {
    std::stable_sort(array.begin(), array.end(), earlier);
  }
}

void rechannel(EventStore& store, int channel) {
  for (TimedMessage& e : store.insertBuffer) {
    // The mask 0x7FFFF0 clears the channel nibble and keeps the kind nibble and both data bytes;
    // for example, 0x405391 with channel 2 gives 0x405392.
    e.message = (e.message & 0x7FFFF0u) + static_cast<uint32_t>(channel & 0x0F);
  }
}

int insertKey(const Selection& selection) {
  return std::clamp(selection.leftKey(), 0, 127);
}

// count is 64-bit, so the copies x clipboard size from pasteRepeating is compared without
// overflow.
bool insertFits(const EventStore& store, int64_t count) {
  return count <= store.insertBuffer.capacity() &&
         store.songEvents.count + count <= static_cast<int64_t>(store.capacity);
}

bool mergeOnCurrentChannel(EventStore& store, const Selection& selection, int32_t offset) {
  // Sorting is stable, so a note-on and its end written at the same time keep their order through
  // the merge.
  sortByTimeStable(store.insertBuffer);
  rechannel(store, selection.currentChannel);
  if (!mergeAtOffset(store, offset)) return false;
  selectInRectangle(store, selection);
  return true;
}

void copySelection(EventStore& store, const Selection& selection) {
  copySelection(store, selection, selectedNoteEnds(store));
}

void copySelection(EventStore& store, const Selection& selection,
                   const std::vector<int32_t>& ends) {
  const EventArray& song = store.songEvents;
  // Note-ons (and the ends that must follow their own note-on) gather in insertBuffer with
  // unclamped times; the other ends gather in playBuffer, the work area.
  EventArray& ons = store.insertBuffer;
  EventArray& later = store.playBuffer;
  ons.count = 0;
  later.count = 0;
  for (size_t i = 0; i < store.selectedNotes.size(); ++i) {
    const int32_t p = store.selectedNotes[i];
    if (!isSelectableNote(store, p)) continue;
    const int64_t onTime = static_cast<int64_t>(song[p].time) - selection.selectionStart;
    // Stored with its possibly negative relative time for the comparison below; takeOn writes it
    // as at least 0.
    ons[ons.count++] = {clampToInt32(onTime), song[p].message};
    if (ends[i] == 0) continue;
    const int64_t endTime = static_cast<int64_t>(song[ends[i]].time) - selection.selectionStart;
    // Example with selectionStart 1000: a note at 900 ending at 950 has onTime -100 and endTime
    // -50, so its end follows it in ons and both are written at 0. If it ends at 1200 instead,
    // endTime is 200 and the end goes to later.
    if (endTime <= std::max<int64_t>(onTime, 0)) {
      // Written right after its note-on; the unclamped note-on time keeps the pair together
      // in the merge below, and the written time is the note-on's.
      ons[ons.count++] = {clampToInt32(onTime), song[ends[i]].message};
    } else {
      later[later.count++] = {clampToInt32(endTime), song[ends[i]].message};
    }
  }
  // Ends of equal time may change order here, as sortByTime allows.
  sortByTime(later);

  EventArray& out = store.clipboard;
  int32_t i = 0, k = 0, n = 0;
  auto takeOn = [&] {
    out[n++] = {std::max(ons[k].time, 0), ons[k].message};
    ++k;
  };
  while (i < later.count && k < ons.count) {
    // An end is taken while its time is not after the next note-on's, so at equal times ends come
    // first; the comparison is in 64 bits because an on time of INT32_MAX plus 1 would overflow.
    if (static_cast<int64_t>(later[i].time) < static_cast<int64_t>(ons[k].time) + 1) {
      out[n++] = later[i++];
    } else {
      takeOn();
    }
  }
  while (i < later.count) out[n++] = later[i++];
  while (k < ons.count) takeOn();
  out.count = n;
}

void deleteSelection(EventStore& store) {
  deleteSelection(store, selectedNoteEnds(store));
}

void deleteSelection(EventStore& store, const std::vector<int32_t>& ends) {
  EventArray& song = store.songEvents;
  for (size_t i = 0; i < store.selectedNotes.size(); ++i) {
    const int32_t p = store.selectedNotes[i];
    if (!isSelectableNote(store, p)) continue;
    // Both events are only marked here and removeMarked compacts once at the end, so the positions
    // in ends stay valid while marking.
    if (ends[i] != 0) song[ends[i]].message = REMOVAL_MARK;
    song[p].message = REMOVAL_MARK;
  }
  // Positions shift during compaction, so the selection is emptied rather than kept.
  store.selectedNotes.clear();
  removeMarked(store);
}

void cutSelection(EventStore& store, const Selection& selection) {
  cutSelection(store, selection, selectedNoteEnds(store));
}

void cutSelection(EventStore& store, const Selection& selection, const std::vector<int32_t>& ends) {
  // Copy and delete use the same ends, computed before deletion moves any position.
  copySelection(store, selection, ends);
  deleteSelection(store, ends);
}

bool pasteClipboard(EventStore& store, const Selection& selection) {
  store.insertBuffer.copyFrom(store.clipboard);
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool pasteTransposed(EventStore& store, const Selection& selection, int semitones) {
  store.insertBuffer.copyFrom(store.clipboard);
  for (TimedMessage& e : store.insertBuffer) {
    if (!isNoteMessage(e.message)) continue;
    e.message = withData1(e.message, std::clamp(data1Of(e.message) + semitones, 0, 127));
  }
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool pasteScaledVelocity(EventStore& store, const Selection& selection, int tenths) {
  store.insertBuffer.copyFrom(store.clipboard);
  for (TimedMessage& e : store.insertBuffer) {
    if (!isNoteMessage(e.message)) continue;
    const int velocity = data2Of(e.message);
    // Integer scaling: velocity 100 with tenths 15 gives 150, capped at 127; velocity 5 with
    // tenths 1 gives 0, raised to 1 for a sounding note-on.
    int scaled = std::min(velocity * tenths / 10, 127);
    if (isSoundingNoteOn(e.message)) scaled = std::max(scaled, 1);
    e.message = withData2(e.message, scaled);
  }
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool pasteRepeating(EventStore& store, Selection& selection, const SongTiming& timing) {
  const EventArray& clip = store.clipboard;
  if (clip.count == 0 || selection.selectionStart >= selection.selectionEnd) return true;
  const int64_t last = clip[clip.count - 1].time;
  const int64_t measure = static_cast<int64_t>(timing.stepsPerMeasure) * timing.msPerStep;
  int64_t period = last;
  // Example: 16 steps of 125 ms make a 2000 ms measure; a clipboard whose last event is at 2500
  // gets a period of (2500 + 1999) / 2000 x 2000 = 4000.
  if (measure > 0) period = (last + measure - 1) / measure * measure;
  if (period <= 0) period = measure > 0 ? measure : 1;

  const int64_t span = static_cast<int64_t>(selection.selectionEnd) - selection.selectionStart;
  // The range is rounded up to whole copies: a 10000 ms range with period 4000 gives 3 copies, at
  // offsets 0, 4000 and 8000.
  const int64_t copies = (span + period - 1) / period;
  if (!insertFits(store, copies * clip.count)) return false;

  // All copies go into one buffer and one merge: its snapshot is the song before the command.
  EventArray& insert = store.insertBuffer;
  insert.count = 0;
  for (int64_t c = 0; c < copies; ++c) {
    for (const TimedMessage& e : clip) {
      // Copies are appended at increasing offsets, so insertBuffer is in time order whenever the
      // clipboard is.
      insert[insert.count++] = {clampToInt32(e.time + c * period), e.message};
    }
  }
  rechannel(store, selection.currentChannel);
  if (!mergeAtOffset(store, selection.selectionStart)) return false;
  // In the example, selectionStart moves on by 3 x 4000 = 12000, to where a fourth copy would
  // start.
  selection.selectionStart = clampToInt32(selection.selectionStart + copies * period);
  selectInRectangle(store, selection);
  return true;
}

void selectAll(Selection& selection, const SongTiming& timing, int32_t patternLength) {
  selection.selectionStart = 0;
  // The product is taken in 64 bits and then saturated to int32.
  selection.selectionEnd =
      clampToInt32(static_cast<int64_t>(patternLength) * timing.stepsPerMeasure * timing.msPerStep);
}

}  // namespace sonvel
