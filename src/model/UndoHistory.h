#pragma once

// The undo history: the song as it was after each user action, oldest first, and the place the
// user has undone to. Each state holds the events in fixed-size chunks shared, read-only, with
// the state before it wherever they are equal, so an action that changes a few events costs a
// few chunks and not a copy of the song. A byte budget drops the oldest states first.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/SongTiming.h"
#include "model/TextEventList.h"
#include "model/TimedMessage.h"

namespace sonvel {

class EventArray;

// The song as the user edits and saves it: its events, its texts (track names, lyrics), its
// timing, the channels' programs and the drum bank (as its memory image, owned by the caller).
// Undo restores exactly these; nothing else (selection, view, clipboard) is part of the song.
struct SongParts {
  EventArray& events;
  TextEventList& trackNames;
  TextEventList& lyrics;
  TextEvent*& lyricCursor;  // cleared when Undo or Redo rebuilds the lyrics
  SongTiming& timing;
  ChannelPrograms& programs;
  std::span<std::byte> drumBank;
};

inline constexpr size_t DEFAULT_UNDO_BUDGET = size_t{256} << 20;
// Events per shared chunk: 32 KiB, small enough that an edit of a few notes copies little and
// that freed chunks are reused by the allocator instead of being mapped afresh.
inline constexpr int32_t UNDO_CHUNK_EVENTS = 4096;

class UndoHistory {
 public:
  explicit UndoHistory(size_t budgetBytes = DEFAULT_UNDO_BUDGET);

  // New, Open and start-up: the song as it is becomes the only state.
  void reset(const SongParts& song);
  // The same, but the song is copied only when begin is first called: a song that is opened
  // and never edited costs no copy. Whoever changes the song calls begin before changing it.
  void resetLater();
  // Before a user action changes the song: takes the state a resetLater left pending.
  void begin(const SongParts& song);

  // Ends a user action. When the song differs from the state the history stands at, it becomes
  // that state's successor: whatever could be redone is dropped, then the oldest states go
  // while the history holds more than its budget (the newest state always stays). Returns
  // whether a step was made; an action that left the song byte for byte as it was makes none.
  // Nothing happens while a resetLater is pending (no action began, so nothing changed).
  bool record(const SongParts& song);

  bool canUndo() const { return !pending_ && current_ > 0; }
  bool canRedo() const { return !pending_ && current_ + 1 < states_.size(); }

  // Restore the song of the state before (after) the current one. The song must be the
  // current state (record first); false and nothing changed when there is no such state.
  bool undo(const SongParts& song);
  bool redo(const SongParts& song);

  // The events the next Undo would restore; empty when there is nothing to undo.
  std::vector<TimedMessage> undoEvents() const;

  // Steps that can be undone, and the bytes every state holds together.
  size_t undoSteps() const { return current_; }
  size_t bytes() const { return bytes_; }

 private:
  struct Others;
  struct State {
    std::vector<std::shared_ptr<const TimedMessage[]>> chunks;
    int32_t count = 0;
    std::shared_ptr<const Others> others;
    size_t fullBytes = 0;  // every chunk and part it refers to
    size_t ownBytes = 0;   // what it does not share with the state before it
  };

  State capture(const SongParts& song, const State* previous) const;
  void restore(const State& state, const SongParts& song) const;
  void dropOldestOverBudget();

  std::deque<State> states_;
  size_t current_ = 0;
  size_t budget_;
  size_t bytes_ = 0;
  bool pending_ = false;  // resetLater: the song is the only state, not yet copied
};

}  // namespace sonvel
