#include "edit/Deletions.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "edit/Clipboard.h"

namespace sonvel {

namespace {

// Length of the selected range in ms; a reversed range counts as empty.
int64_t rangeLength(const Selection& selection) {
  return std::max<int64_t>(0,
                           static_cast<int64_t>(selection.selectionEnd) - selection.selectionStart);
}

// Compacts songEvents, keeping each event that keep(event) accepts (keep may also move its
// time), and carries selectedNotes along: a selected note that stays is still selected at its
// new position, one removed leaves the selection. Rebuilding from the rectangle instead would
// select notes the user never chose.
template <typename Keep>
void compactKeepingSelection(EventStore& store, Keep keep) {
  std::vector<int32_t>& selected = store.selectedNotes;
  std::vector<size_t> order(selected.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return selected[a] < selected[b]; });
  constexpr int32_t GONE = -1;
  EventArray& song = store.songEvents;
  size_t next = 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < song.count; ++i) {
    TimedMessage e = song[i];
    const bool stays = keep(e);
    for (; next < order.size() && selected[order[next]] <= i; ++next) {
      int32_t& p = selected[order[next]];
      p = p == i && stays ? kept : GONE;
    }
    if (stays) song[kept++] = e;
  }
  for (; next < order.size(); ++next) selected[order[next]] = GONE;
  song.count = kept;
  std::erase(selected, GONE);
}

}  // namespace

void deleteKindInRange(EventStore& store, const Selection& selection, uint32_t kind) {
  compactKeepingSelection(store, [&](const TimedMessage& e) {
    return !(e.time >= selection.selectionStart && e.time < selection.selectionEnd &&
             kindOf(e.message) == kind && channelOf(e.message) == selection.currentChannel);
  });
}

void deleteCurrentChannel(EventStore& store, const Selection& selection) {
  compactKeepingSelection(store, [&](const TimedMessage& e) {
    return channelOf(e.message) != selection.currentChannel;
  });
}

void deleteTimeRange(EventStore& store, const Selection& selection) {
  // In 64 bits: the distance from a start before time 0 to a late event does not fit in 32.
  const int64_t length = rangeLength(selection);
  const int64_t start = selection.selectionStart;
  compactKeepingSelection(store, [&](TimedMessage& e) {
    if (e.time >= start && e.time - start < length) return false;
    // An event at or after the end lies at least length after start, so this stays in range.
    if (e.time >= start) e.time = static_cast<int32_t>(e.time - length);
    return true;
  });
}

void insertTimeGap(EventStore& store, const Selection& selection) {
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
