#include "edit/Deletions.h"

#include <algorithm>
#include <limits>

#include "edit/Clipboard.h"

namespace sonvel {

namespace {

// Length of the selected range in ms; a reversed range counts as empty.
int64_t rangeLength(const Selection& selection) {
  return std::max<int64_t>(0,
                           static_cast<int64_t>(selection.selectionEnd) - selection.selectionStart);
}

}  // namespace

void deleteKindInRange(EventStore& store, const Selection& selection, uint32_t kind) {
  EventArray& song = store.songEvents;
  int32_t kept = 0;
  for (int32_t i = 0; i < song.count; ++i) {
    const TimedMessage& e = song[i];
    const bool drop = e.time >= selection.selectionStart && e.time < selection.selectionEnd &&
                      kindOf(e.message) == kind && channelOf(e.message) == selection.currentChannel;
    if (!drop) song[kept++] = e;
  }
  song.count = kept;
  selectInRectangle(store, selection);
}

void deleteCurrentChannel(EventStore& store, const Selection& selection) {
  deleteChannel(store, selection.currentChannel);
  selectInRectangle(store, selection);
}

void deleteTimeRange(EventStore& store, const Selection& selection) {
  takeUndoSnapshot(store);
  // In 64 bits: the distance from a start before time 0 to a late event does not fit in 32.
  const int64_t length = rangeLength(selection);
  const int64_t start = selection.selectionStart;
  EventArray& song = store.songEvents;
  int32_t kept = 0;
  for (int32_t i = 0; i < song.count; ++i) {
    TimedMessage e = song[i];
    if (e.time >= start && e.time - start < length) continue;
    // An event at or after the end lies at least length after start, so this stays in range.
    if (e.time >= start) e.time = static_cast<int32_t>(e.time - length);
    song[kept++] = e;
  }
  song.count = kept;
  selectInRectangle(store, selection);
}

void insertTimeGap(EventStore& store, const Selection& selection) {
  takeUndoSnapshot(store);
  const int64_t length = rangeLength(selection);
  constexpr int32_t LAST_TIME = std::numeric_limits<int32_t>::max();
  for (TimedMessage& e : store.songEvents) {
    // Held at the largest time rather than wrapped, which keeps the order.
    if (e.time >= selection.selectionStart) {
      e.time += static_cast<int32_t>(std::min<int64_t>(length, LAST_TIME - e.time));
    }
  }
  selectInRectangle(store, selection);
}

}  // namespace sonvel
