/*
 * Edits the selected notes of songEvents in place. Moves and resizes then restore time order by
 * cutting the notes out and pasting them back. The two inserts instead build one or two note
 * messages in insertBuffer and merge them at selectionStart. selectedNoteEnds gives one end index
 * per entry of selectedNotes, in the same order, and an entry of 0 is treated as no end. That list
 * is fetched before any time or key changes and is the one handed to the cut.
 */
#include "edit/KeyboardEdits.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "edit/Clipboard.h"

namespace sonvel {

namespace {

// time + deltaMs, kept within 0 and the largest time.
int32_t shifted(int32_t time, int32_t deltaMs) {
  // The sum is formed in 64 bits, so 100 - 250 gives 0, and a time near the 32-bit limit saturates
  // instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(time) + deltaMs, 0,
                                                  std::numeric_limits<int32_t>::max()));
}

// Takes the (already changed) selected notes out and merges them back in time order. The
// notes just removed come back, so the merge always fits.
void reinsertSelectedNotes(EventStore& store, const Selection& selection,
                           const std::vector<int32_t>& ends) {
  // The cut gets the same ends list that pairs with selectedNotes and runs before the paste, which
  // then merges the clipboard back.
  cutSelection(store, selection, ends);
  pasteClipboard(store, selection);
}

}  // namespace

void moveSelectedNotes(EventStore& store, const Selection& selection, int32_t deltaMs) {
  if (store.selectedNotes.empty()) return;
  const std::vector<int32_t> ends = selectedNoteEnds(store);
  EventArray& song = store.songEvents;
  for (size_t i = 0; i < store.selectedNotes.size(); ++i) {
    const int32_t p = store.selectedNotes[i];
    if (!isSelectableNote(store, p)) continue;
    // The end moves with the note-on, so the length is kept unless clamping at 0 catches one of
    // them.
    if (ends[i] != 0) song[ends[i]].time = shifted(song[ends[i]].time, deltaMs);
    song[p].time = shifted(song[p].time, deltaMs);
  }
  reinsertSelectedNotes(store, selection, ends);
}

void resizeSelectedNotes(EventStore& store, const Selection& selection, int32_t deltaMs) {
  if (store.selectedNotes.empty()) return;
  const std::vector<int32_t> ends = selectedNoteEnds(store);
  EventArray& song = store.songEvents;
  for (size_t i = 0; i < store.selectedNotes.size(); ++i) {
    const int32_t p = store.selectedNotes[i];
    // Notes without an end have nothing to resize and are left as they are.
    if (!isSelectableNote(store, p) || ends[i] == 0) continue;
    int32_t& end = song[ends[i]].time;
    end = shifted(end, deltaMs);
    // Example: note-on 1000, end 1010, deltaMs -20. The end first becomes 990, which is not after
    // the note-on, so it is set to 1000 + 20 = 1020.
    if (deltaMs < 0 && end <= song[p].time) end = shifted(song[p].time, -deltaMs);
  }
  reinsertSelectedNotes(store, selection, ends);
}

void transposeSelectedNotes(EventStore& store, int semitones) {
  const std::vector<int32_t> ends = selectedNoteEnds(store);
  EventArray& song = store.songEvents;
  auto transpose = [&](uint32_t& message) {
    // The key sits in bits 8 to 15, and the mask keeps the status byte and the 7 velocity bits, so
    // only the key changes; key 60 with +1 becomes 61, key 127 with +1 stays 127.
    const auto key = static_cast<uint32_t>(std::clamp(data1Of(message) + semitones, 0, 127));
    message = key * 256u + (message & 0x7F00FFu);
  };
  for (size_t i = 0; i < store.selectedNotes.size(); ++i) {
    const int32_t p = store.selectedNotes[i];
    if (!isSelectableNote(store, p)) continue;
    if (ends[i] != 0) transpose(song[ends[i]].message);
    transpose(song[p].message);
  }
}

bool insertNoteAtSelection(EventStore& store, const Selection& selection) {
  // Both slots are checked before insertBuffer is written, so a refusal leaves it as it was.
  if (!insertFits(store, 2)) return false;
  const auto key = static_cast<uint32_t>(insertKey(selection));
  const int32_t length = std::max(0, selection.selectionEnd - selection.selectionStart);
  EventArray& insert = store.insertBuffer;
  insert[0] = {0, packMessage(0x90, key, 96)};
  insert[1] = {length, packMessage(0x80, key, 0)};
  insert.count = 2;
  // Offsets 0 and length are merged relative to selectionStart.
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

bool insertNoteEnd(EventStore& store, const Selection& selection) {
  if (!insertFits(store, 1)) return false;
  EventArray& insert = store.insertBuffer;
  insert[0] = {0, packMessage(0x80, static_cast<uint32_t>(insertKey(selection)), 0)};
  insert.count = 1;
  return mergeOnCurrentChannel(store, selection, selection.selectionStart);
}

}  // namespace sonvel
