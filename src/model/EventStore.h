#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/TextEventList.h"
#include "model/TimedMessage.h"
#include "model/UndoHistory.h"

namespace sonvel {

// Events each array of the store can hold: 2,097,152 (16 MiB per array).
inline constexpr int32_t DEFAULT_CAPACITY = 2097152;

// A fixed-size array of events with its count. Allocated once, never grows; pages that were
// never written cost no memory.
class EventArray {
 public:
  explicit EventArray(int32_t capacity);

  TimedMessage* data() { return data_.get(); }
  const TimedMessage* data() const { return data_.get(); }
  TimedMessage& operator[](int32_t i) { return data_[i]; }
  const TimedMessage& operator[](int32_t i) const { return data_[i]; }
  TimedMessage* begin() { return data_.get(); }
  TimedMessage* end() { return data_.get() + count; }
  const TimedMessage* begin() const { return data_.get(); }
  const TimedMessage* end() const { return data_.get() + count; }
  int32_t capacity() const { return capacity_; }

  // Copies other's events and count; other must fit.
  void copyFrom(const EventArray& other);
  // Appends unless the array already holds capacity - 2 events or more (the limit of the
  // appending operations: reader, recorder, pattern song). Returns whether it was stored.
  bool appendLimited(TimedMessage event);

  int32_t count = 0;

 private:
  std::unique_ptr<TimedMessage[]> data_;
  int32_t capacity_;
};

// The one song: every channel message in time order, the three work arrays, the text lists and
// the undo history.
// UI thread only, except where the player, recorder or their owners say otherwise.
struct EventStore {
  explicit EventStore(int32_t capacity = DEFAULT_CAPACITY);

  int32_t capacity;
  EventArray insertBuffer;  // events for mergeAtOffset, times relative to its offset
  EventArray clipboard;     // copied notes, times relative to the selection start
  EventArray playBuffer;    // what the player plays; also the work area of merges and filters
  EventArray songEvents;    // the song, ordered by time
  int32_t playIndex = 0;    // next event of playBuffer the player sends

  // Positions in songEvents of the selected note-ons, ascending as built. Valid until
  // songEvents changes; the editing code rebuilds or empties it after such changes.
  std::vector<int32_t> selectedNotes;
  TextEventList trackNameList;  // exactly 16 nodes, node time = channel 0-15
  TextEventList lyricList;      // lyrics in time order, node time in ms
  // The lyric the text dialog edits, or none. Cleared whenever its node is freed.
  TextEvent* lyricCursor = nullptr;
  UndoHistory history;  // the song after each user action; see UndoHistory.h

  TextEvent& trackName(int channel);
  const TextEvent& trackName(int channel) const;
};

// The default name of channel c (0-15): "channel <c+1>", "Drums" for channel index 9.
std::string defaultTrackName(int channel);

// New and Open: default track names, no lyrics, no selection, empty song and play buffer.
// insertBuffer and clipboard stay, so Paste works across New and Open; the caller starts a
// fresh undo history once the new song is complete.
void resetSong(EventStore& store);

// Merges insertBuffer (times relative to offset) into songEvents. At equal times an inserted
// note-on goes after the song's events of that time and any other inserted message before
// them; negative shifted times become 0. Leaves a copy of the result in playBuffer and
// insertBuffer unchanged. Refuses (returns false and changes nothing)
// when the result would not fit in the arrays.
bool mergeAtOffset(EventStore& store, int32_t offset);
// Whether a merge of the current insertBuffer would fit.
bool mergeFits(const EventStore& store);

void copySongToPlayBuffer(EventStore& store);
void copyPlayBufferToInsert(EventStore& store);

// Position of the event that ends the note-on at position noteOn: the first later note end
// (endsNoteOf) of the same channel and key. 0 when there is none.
int32_t findNoteEnd(const EventStore& store, int32_t noteOn);

}  // namespace sonvel

#include "model/Messages.h"

namespace sonvel {
// The message shown when a merge or paste is refused because the song would not fit.
UserMessage songFullMessage(const EventStore& store);
}  // namespace sonvel

namespace sonvel {
// Drops every event of that channel from songEvents, at any time; the rest keep their order.
void deleteChannel(EventStore& store, int channel);
}  // namespace sonvel
