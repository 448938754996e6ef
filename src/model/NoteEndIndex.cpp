#include "model/NoteEndIndex.h"

#include <algorithm>

namespace sonvel {

void NoteEndIndex::build(const EventArray& song) {
  ends_.assign(static_cast<size_t>(song.count), 0);
  endless_.fill(NONE);
  // Walking backward, nextEnd holds the nearest later note end of each channel and key: the
  // end of a note-on is the first later end, even when another note-on of the key comes first.
  std::array<int32_t, size_t{16} * 256> nextEnd{};
  for (int32_t p = song.count - 1; p >= 0; --p) {
    const uint32_t message = song[p].message;
    const size_t slot = static_cast<size_t>(channelOf(message)) * 256 + data1Of(message);
    if (isNoteEnd(message)) {
      nextEnd[slot] = p;
    } else if (isSoundingNoteOn(message)) {
      ends_[static_cast<size_t>(p)] = nextEnd[slot];
      if (nextEnd[slot] == 0) endless_[slot] = song[p].time;
    }
  }
  for (auto& list : reach_) list.clear();
  std::array<int32_t, 16> latest;
  latest.fill(std::numeric_limits<int32_t>::min());
  for (int32_t p = 0; p < song.count; ++p) {
    const int32_t end = ends_[static_cast<size_t>(p)];
    if (end == 0) continue;
    const auto channel = static_cast<size_t>(channelOf(song[p].message));
    latest[channel] = std::max(latest[channel], song[end].time);
    reach_[channel].push_back({p, latest[channel]});
  }
}

int32_t NoteEndIndex::firstNoteEndingAtOrAfter(int channel, int32_t time) const {
  const std::vector<Reach>& list = reach_[static_cast<size_t>(channel)];
  const auto found = std::partition_point(list.begin(), list.end(),
                                          [time](const Reach& r) { return r.latestEnd < time; });
  return found == list.end() ? NONE : found->position;
}

}  // namespace sonvel
