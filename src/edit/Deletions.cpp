#include "edit/Deletions.h"

#include <algorithm>
#include <limits>

#include "edit/Clipboard.h"

namespace sonvel {

namespace {

int32_t rangeLength(const Selection& selection) {
  return std::max(0, selection.selectionEnd - selection.selectionStart);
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
  const int32_t length = rangeLength(selection);
  const int32_t start = selection.selectionStart;
  EventArray& song = store.songEvents;
  int32_t kept = 0;
  for (int32_t i = 0; i < song.count; ++i) {
    TimedMessage e = song[i];
    if (e.time >= start && e.time - start < length) continue;
    if (e.time >= start) e.time -= length;
    song[kept++] = e;
  }
  song.count = kept;
  selectInRectangle(store, selection);
}

void insertTimeGap(EventStore& store, const Selection& selection) {
  takeUndoSnapshot(store);
  const int32_t length = rangeLength(selection);
  constexpr int32_t LAST_TIME = std::numeric_limits<int32_t>::max();
  for (TimedMessage& e : store.songEvents) {
    // Held at the largest time rather than wrapped, which keeps the order.
    if (e.time >= selection.selectionStart) e.time += std::min(length, LAST_TIME - e.time);
  }
  selectInRectangle(store, selection);
}

}  // namespace sonvel
