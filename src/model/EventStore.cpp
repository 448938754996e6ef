/*
 * Fixed-capacity event arrays and the song store built on them. mergeAtOffset interleaves
 * insertBuffer into songEvents with playBuffer as the output, then swaps the two arrays so the
 * result becomes the song and copies it back, leaving playBuffer equal to the song. Track names
 * live in a 16-node list walked by channel.
 */
#include "model/EventStore.h"

#include <cassert>
#include <cstring>
#include <string>
#include <utility>

namespace sonvel {

EventArray::EventArray(int32_t capacity)
    // Default-initialised trivial elements: the pages are not touched until used.
    : data_(std::make_unique_for_overwrite<TimedMessage[]>(static_cast<size_t>(capacity))),
      capacity_(capacity) {}

void EventArray::copyFrom(const EventArray& other) {
  assert(other.count <= capacity_);
  if (other.count > 0) {
    std::memcpy(data_.get(), other.data_.get(), sizeof(TimedMessage) * other.count);
  }
  count = other.count;
}

bool EventArray::appendLimited(TimedMessage event) {
  // Example: with capacity 10, counts 0 to 7 store the event and count 8 returns false.
  if (count >= capacity_ - 2) return false;
  data_[count++] = event;
  return true;
}

EventStore::EventStore(int32_t capacity)
    : capacity(capacity),
      insertBuffer(capacity),
      clipboard(capacity),
      playBuffer(capacity),
      songEvents(capacity) {
  for (int c = 0; c < 16; ++c) trackNameList.append(c)->setText(defaultTrackName(c));
}

TextEvent& EventStore::trackName(int channel) {
  TextEvent* node = trackNameList.head();
  // Walks the links from the head; channel must be 0-15, the list's node count.
  for (int c = 0; c < channel; ++c) node = node->next;
  return *node;
}

const TextEvent& EventStore::trackName(int channel) const {
  return const_cast<EventStore*>(this)->trackName(channel);
}

std::string defaultTrackName(int channel) {
  // Example: channel 0 gives "channel 1", channel 9 gives "Drums".
  return channel == 9 ? std::string("Drums") : "channel " + std::to_string(channel + 1);
}

void resetSong(EventStore& store) {
  for (TextEvent* node = store.trackNameList.head(); node; node = node->next) {
    node->setText(defaultTrackName(node->time));
  }
  store.lyricList.clear();
  // Cleared with the list so it never points into freed nodes.
  store.lyricCursor = nullptr;
  store.selectedNotes.clear();
  store.playBuffer.count = 0;
  store.songEvents.count = 0;
}

bool mergeFits(const EventStore& store) {
  // Summed in 64 bits so two counts near INT32_MAX cannot overflow.
  return static_cast<int64_t>(store.songEvents.count) + store.insertBuffer.count <= store.capacity;
}

bool mergeAtOffset(EventStore& store, int32_t offset) {
  if (!mergeFits(store)) return false;

  const EventArray& song = store.songEvents;
  const EventArray& insert = store.insertBuffer;
  TimedMessage* out = store.playBuffer.data();
  int32_t i = 0, k = 0, n = 0;
  auto shifted = [&](int32_t at) {
    TimedMessage e = insert[at];
    const int64_t t = static_cast<int64_t>(e.time) + offset;
    e.time = t < 0 ? 0 : static_cast<int32_t>(t);
    return e;
  };
  while (i < song.count && k < insert.count) {
    const int64_t t = static_cast<int64_t>(insert[k].time) + offset;
    // Bias 1 puts an inserted note-on after the song's events of its time. Example: song event at
    // 500, note-on at 480 with offset 20 gives t 500, and 500 < 501 sends the song event first; a
    // note-off there fails 500 < 500 and goes first.
    const int64_t bias = kindOf(insert[k].message) == 0x90u ? 1 : 0;
    if (song[i].time < t + bias) {
      out[n++] = song[i++];
    } else {
      out[n++] = shifted(k++);
    }
  }
  while (i < song.count) out[n++] = song[i++];
  while (k < insert.count) out[n++] = shifted(k++);
  store.playBuffer.count = n;
  // The result becomes the song by exchanging the arrays instead of copying it; playBuffer
  // then gets its copy of the result.
  std::swap(store.songEvents, store.playBuffer);
  // After the swap playBuffer holds the old song, which this copy overwrites.
  store.playBuffer.copyFrom(store.songEvents);
  return true;
}

void copySongToPlayBuffer(EventStore& store) {
  store.playBuffer.copyFrom(store.songEvents);
}
void copyPlayBufferToInsert(EventStore& store) {
  store.insertBuffer.copyFrom(store.playBuffer);
}

int32_t findNoteEnd(const EventStore& store, int32_t noteOn) {
  const EventArray& song = store.songEvents;
  const uint32_t start = song[noteOn].message;
  for (int32_t p = noteOn + 1; p < song.count; ++p) {
    if (endsNoteOf(start, song[p].message)) return p;
  }
  // A found end lies after noteOn, so 0 is free to mean none whenever noteOn is 0 or more.
  return 0;
}

}  // namespace sonvel

namespace sonvel {
UserMessage songFullMessage(const EventStore& store) {
  return {"The song cannot hold more than " + std::to_string(store.capacity) +
              " events. Nothing was changed.",
          std::string(SONVEL_ERROR), MessageIcon::Error};
}
}  // namespace sonvel

namespace sonvel {
void deleteChannel(EventStore& store, int channel) {
  EventArray& song = store.songEvents;
  int32_t kept = 0;
  for (int32_t i = 0; i < song.count; ++i) {
    // Compacts in place: kept never exceeds i, so a write never overtakes a read and the order is
    // kept.
    if (channelOf(song[i].message) != channel) song[kept++] = song[i];
  }
  song.count = kept;
}
}  // namespace sonvel
