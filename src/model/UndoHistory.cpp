/*
 * Captures the song into read-only states and writes them back. capture copies the events in
 * chunks of UNDO_CHUNK_EVENTS, reusing the previous state's chunk wherever length and bytes are
 * equal, and bundles the rest of the song into one Others that is shared when equal. Each state
 * counts fullBytes, everything it refers to, and ownBytes, what it added. bytes_ stays the sum of
 * ownBytes over states_ as reset, record and dropOldestOverBudget add and remove states. restore
 * copies the chunks back in place.
 */
#include "model/UndoHistory.h"

#include <algorithm>
#include <cstring>

#include "model/EventStore.h"

namespace sonvel {

// Everything of the song but its events. Small: the drum bank image is most of it.
struct UndoHistory::Others {
  SongTiming timing;
  ChannelPrograms programs{};
  std::vector<std::string> trackNames;
  std::vector<std::pair<int32_t, std::string>> lyrics;
  std::vector<std::byte> drumBank;

  // The defaulted equality compares every member; capture uses it to share an unchanged Others.
  bool operator==(const Others&) const = default;

  // An estimate rather than the exact allocation: the struct, the drum bank, and each string's
  // object plus its capacity.
  size_t bytes() const {
    size_t total = sizeof(Others) + drumBank.size();
    for (const std::string& name : trackNames) total += sizeof(std::string) + name.capacity();
    for (const auto& lyric : lyrics) total += sizeof(lyrics[0]) + lyric.second.capacity();
    return total;
  }
};

namespace {

// Per chunk: its events, the allocation's own header and the pointer that refers to it.
constexpr size_t CHUNK_OVERHEAD = 64;

// Chunks are full except the last. With 10000 events, chunk 2 holds 10000 - 8192 = 1808.
int32_t chunkLength(int32_t count, size_t index) {
  const int64_t start = static_cast<int64_t>(index) * UNDO_CHUNK_EVENTS;
  return static_cast<int32_t>(std::min<int64_t>(UNDO_CHUNK_EVENTS, count - start));
}

size_t chunkBytes(int32_t length) {
  return sizeof(TimedMessage) * static_cast<size_t>(length) + CHUNK_OVERHEAD;
}

std::vector<std::pair<int32_t, std::string>> lyricsOf(const TextEventList& list) {
  std::vector<std::pair<int32_t, std::string>> lyrics;
  for (const TextEvent* node = list.head(); node; node = node->next) {
    lyrics.emplace_back(node->time, std::string(node->textView()));
  }
  return lyrics;
}

}  // namespace

UndoHistory::UndoHistory(size_t budgetBytes) : budget_(budgetBytes) {}

UndoHistory::State UndoHistory::capture(const SongParts& song, const State* previous) const {
  State state;
  const EventArray& events = song.events;
  state.count = events.count;
  // Rounds up: 4096 events make one chunk, 4097 make two, 0 make none.
  const size_t chunkCount =
      (static_cast<size_t>(events.count) + UNDO_CHUNK_EVENTS - 1) / UNDO_CHUNK_EVENTS;
  state.chunks.reserve(chunkCount);
  for (size_t c = 0; c < chunkCount; ++c) {
    const int32_t length = chunkLength(events.count, c);
    const TimedMessage* from = events.data() + c * UNDO_CHUNK_EVENTS;
    const size_t size = sizeof(TimedMessage) * static_cast<size_t>(length);
    state.fullBytes += chunkBytes(length);
    // A chunk is shared only with the same length and identical bytes; sharing adds to fullBytes
    // but not to ownBytes.
    if (previous && c < previous->chunks.size() && chunkLength(previous->count, c) == length &&
        std::memcmp(previous->chunks[c].get(), from, size) == 0) {
      state.chunks.push_back(previous->chunks[c]);
      continue;
    }
    // The chunk is left uninitialized because memcpy fills every event right away.
    auto chunk = std::make_shared_for_overwrite<TimedMessage[]>(static_cast<size_t>(length));
    std::memcpy(chunk.get(), from, size);
    state.chunks.push_back(std::move(chunk));
    state.ownBytes += chunkBytes(length);
  }

  auto others = std::make_shared<Others>();
  others->timing = song.timing;
  others->programs = song.programs;
  for (const TextEvent* node = song.trackNames.head(); node; node = node->next) {
    others->trackNames.emplace_back(node->textView());
  }
  others->lyrics = lyricsOf(song.lyrics);
  others->drumBank.assign(song.drumBank.begin(), song.drumBank.end());
  state.fullBytes += others->bytes();
  // Others is compared as a whole, so one changed program or lyric also copies the drum bank
  // image.
  if (previous && *previous->others == *others) {
    state.others = previous->others;
  } else {
    state.ownBytes += others->bytes();
    state.others = std::move(others);
  }
  return state;
}

void UndoHistory::restore(const State& state, const SongParts& song) const {
  EventArray& events = song.events;
  // Each chunk is written back at its own offset in the song's storage; count is set only after
  // all chunks are copied.
  for (size_t c = 0; c < state.chunks.size(); ++c) {
    const int32_t length = chunkLength(state.count, c);
    std::memcpy(events.data() + c * UNDO_CHUNK_EVENTS, state.chunks[c].get(),
                sizeof(TimedMessage) * static_cast<size_t>(length));
  }
  events.count = state.count;

  const Others& others = *state.others;
  song.timing = others.timing;
  song.programs = others.programs;
  size_t name = 0;
  // Names go into the existing nodes in order, and the loop stops when either list ends.
  for (TextEvent* node = song.trackNames.head(); node && name < others.trackNames.size();
       node = node->next) {
    node->setText(others.trackNames[name++]);
  }
  // The lyric nodes are rebuilt only when they differ, so the lyric cursor stays valid
  // otherwise.
  if (lyricsOf(song.lyrics) != others.lyrics) {
    // The cursor is cleared before the list is freed, since it may point into that list.
    song.lyricCursor = nullptr;
    song.lyrics.clear();
    for (const auto& [time, text] : others.lyrics) song.lyrics.append(time)->setText(text);
  }
  std::memcpy(song.drumBank.data(), others.drumBank.data(),
              std::min(song.drumBank.size(), others.drumBank.size()));
}

void UndoHistory::reset(const SongParts& song) {
  pending_ = false;
  states_.clear();
  states_.push_back(capture(song, nullptr));
  // The first state shares nothing, so all it refers to is its own.
  states_.back().ownBytes = states_.back().fullBytes;
  current_ = 0;
  bytes_ = states_.back().fullBytes;
}

// Empties the history. pending_ makes canUndo, canRedo and record do nothing until begin captures
// the song.
void UndoHistory::resetLater() {
  states_.clear();
  current_ = 0;
  bytes_ = 0;
  pending_ = true;
}

void UndoHistory::begin(const SongParts& song) {
  if (pending_) reset(song);
}

bool UndoHistory::record(const SongParts& song) {
  if (pending_) return false;
  if (states_.empty()) {
    reset(song);
    return false;
  }
  State next = capture(song, &states_[current_]);
  // Every chunk and part shared and as many events: the song is unchanged.
  if (next.ownBytes == 0 && next.count == states_[current_].count) return false;
  // Recording after an undo discards the states ahead of current_ and subtracts what each one
  // owned.
  while (canRedo()) {
    bytes_ -= states_.back().ownBytes;
    states_.pop_back();
  }
  bytes_ += next.ownBytes;
  states_.push_back(std::move(next));
  current_ = states_.size() - 1;
  dropOldestOverBudget();
  return true;
}

void UndoHistory::dropOldestOverBudget() {
  // current_ > 0 keeps the state the song stands at, even when that state alone exceeds the
  // budget.
  while (bytes_ > budget_ && current_ > 0) {
    // What the oldest state shares with its successor stays; the successor now owns it.
    State& successor = states_[1];
    // For example, the oldest state has full 100 and the successor has full 120 with own 30. The
    // two share 90, so 10 bytes leave and the successor now owns 120.
    bytes_ -= states_.front().fullBytes - (successor.fullBytes - successor.ownBytes);
    successor.ownBytes = successor.fullBytes;
    states_.pop_front();
    --current_;
  }
}

bool UndoHistory::undo(const SongParts& song) {
  if (!canUndo()) return false;
  // current_ moves first, then that state is written into the song.
  restore(states_[--current_], song);
  return true;
}

bool UndoHistory::redo(const SongParts& song) {
  if (!canRedo()) return false;
  restore(states_[++current_], song);
  return true;
}

// Joins the chunks of the state before current_ into one vector without touching the song.
std::vector<TimedMessage> UndoHistory::undoEvents() const {
  std::vector<TimedMessage> events;
  if (!canUndo()) return events;
  const State& state = states_[current_ - 1];
  events.reserve(static_cast<size_t>(state.count));
  for (size_t c = 0; c < state.chunks.size(); ++c) {
    const TimedMessage* chunk = state.chunks[c].get();
    events.insert(events.end(), chunk, chunk + chunkLength(state.count, c));
  }
  return events;
}

}  // namespace sonvel
