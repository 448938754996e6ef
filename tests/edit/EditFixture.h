#pragma once

#include <string>

#include "model/EventStore.h"
#include "model/Selection.h"
#include "model/SongTiming.h"
#include "support/SongText.h"

namespace sonvel::test {

// A small song with a selection on channel index 0 and the default timing (100 ms per step,
// 32 steps per measure).
struct EditFixture {
  explicit EditFixture(const char* events, int32_t start = 0, int32_t end = 0, int32_t left = 0,
                       int32_t right = 7 * 127, int32_t capacity = 64)
      : store(capacity) {
    fill(store.songEvents, events);
    selection.selectionStart = start;
    selection.selectionEnd = end;
    selection.selectionLeft = left;
    selection.selectionRight = right;
    selection.currentChannel = 0;
  }

  std::string song() const { return dump(store.songEvents); }
  std::string clipboard() const { return dump(store.clipboard); }

  EventStore store;
  Selection selection;
  SongTiming timing;
};

}  // namespace sonvel::test
