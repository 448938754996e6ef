#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/EventStore.h"

namespace sonvel {

// Where each sounding note-on of the song ends, found in one backward pass, so that drawing a
// screenful of notes never walks the rest of the song to find their ends. Built from songEvents
// and valid until songEvents changes; the owner rebuilds it after every change of the song.
class NoteEndIndex {
 public:
  static constexpr int32_t NONE = std::numeric_limits<int32_t>::max();

  void build(const EventArray& song);
  // The number of events of the song it was built from.
  int32_t builtCount() const { return static_cast<int32_t>(ends_.size()); }

  // What findNoteEnd gives for position p: the position of the note's end, 0 when it has none
  // (also for a position that is no sounding note-on).
  int32_t endOf(int32_t p) const {
    return p >= 0 && p < builtCount() ? ends_[static_cast<size_t>(p)] : 0;
  }

  // The first position of a sounding note-on of the channel whose end lies at time or later,
  // or NONE: no earlier note of the channel reaches that time.
  int32_t firstNoteEndingAtOrAfter(int channel, int32_t time) const;

  // The time of the first sounding note-on of that channel and key (0-255) without an end, or
  // NONE.
  int32_t firstEndlessNote(int channel, int key) const {
    return endless_[static_cast<size_t>(channel) * 256 + static_cast<size_t>(key)];
  }

 private:
  // A channel's ended notes in song order with the latest end time among them so far: the
  // running maximum only grows, so a binary search finds the first note reaching a time.
  struct Reach {
    int32_t position;
    int32_t latestEnd;
  };

  std::vector<int32_t> ends_;
  std::array<std::vector<Reach>, 16> reach_;
  std::array<int32_t, size_t{16} * 256> endless_{};
};

}  // namespace sonvel
