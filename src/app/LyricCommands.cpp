/*
 * Lyric keys and the Edit menu's text commands work on the song's lyric list through
 * store.lyricCursor. They move the cursor, add or remove a lyric, then open the text dialog on the
 * lyric it lands on. Note positions come from scanning songEvents for sounding note-ons of the
 * current channel, with 0 standing for no note. Every path that finds nothing clears the cursor,
 * so Up, Down, Right and Left then do nothing until Home or Insert sets it again.
 */
#include "app/LyricCommands.h"

#include "app/TransportCommands.h"

namespace sonvel {

namespace {

bool isSoundingNoteOnOf(uint32_t message, int channel) {
  return statusOf(message) == 0x90u + static_cast<uint32_t>(channel) && data2Of(message) != 0;
}

// OK stores the text (at most 31 characters) and repaints the window; Cancel changes nothing.
// Returns whether OK was chosen.
bool editTextOf(TextEvent& node, UserInterface& ui, const char* title) {
  // The dialog starts from the node's current text; an empty optional means Cancel.
  const std::optional<std::string> text = ui.editText(title, std::string(node.textView()));
  if (!text) return false;
  node.setText(*text);
  return true;
}

void editCursorLyric(EventStore& store, UserInterface& ui) {
  if (store.lyricCursor != nullptr && editTextOf(*store.lyricCursor, ui, "Edit Lyric"))
    ui.repaintWindow();
}

// Walks from the head and stops at the first lyric not earlier than time, so on a time-ordered
// list this is the earliest lyric at or after it; nullptr when the list is empty or every lyric is
// earlier.
TextEvent* firstLyricFrom(const TextEventList& lyrics, int32_t time) {
  TextEvent* lyric = lyrics.head();
  while (lyric != nullptr && lyric->time < time) lyric = lyric->next;
  return lyric;
}

TextEvent* firstLyricAt(const TextEventList& lyrics, int32_t time) {
  for (TextEvent* lyric = lyrics.head(); lyric != nullptr; lyric = lyric->next)
    if (lyric->time == time) return lyric;
  return nullptr;
}

void moveToFirstLyricFromCursor(AppState& app, UserInterface& ui) {
  EventStore& store = app.store;
  store.lyricCursor = firstLyricFrom(store.lyricList, app.selection.selectionStart);
  editCursorLyric(store, ui);
}

void insertLyricAtNextNote(AppState& app, UserInterface& ui) {
  EventStore& store = app.store;
  // One ms before selectionStart, because nextNoteOnTime skips events at or before its time: with
  // selectionStart 500, from is 499 and a note at 500 is found. The guard keeps INT32_MIN from
  // overflowing.
  const int32_t from =
      app.selection.selectionStart > INT32_MIN ? app.selection.selectionStart - 1 : INT32_MIN;
  const int32_t t = nextNoteOnTime(store, app.selection.currentChannel, from);
  // No note from here on: the cursor is cleared and no lyric is added.
  if (t == 0) {
    store.lyricCursor = nullptr;
    return;
  }
  auto* lyric = new TextEvent;
  lyric->time = t;
  store.lyricCursor = store.lyricList.insertInTimeOrder(lyric);
  editCursorLyric(store, ui);
}

// Right and Left: to the lyric on the neighbouring note, or a new one there.
void stepToNoteLyric(AppState& app, UserInterface& ui, bool forward) {
  EventStore& store = app.store;
  if (store.lyricCursor == nullptr) return;
  const int channel = app.selection.currentChannel;
  const int32_t from = store.lyricCursor->time;
  const int32_t t =
      forward ? nextNoteOnTime(store, channel, from) : previousNoteOnTime(store, channel, from);
  if (t == 0) {
    store.lyricCursor = nullptr;
    return;
  }
  if (TextEvent* lyric = firstLyricAt(store.lyricList, t)) {
    store.lyricCursor = lyric;
    editCursorLyric(store, ui);
    return;
  }
  // Moving selectionStart to the note makes the insert search from t - 1 and so land on that same
  // note; the selection start stays moved afterwards.
  app.selection.selectionStart = t;
  insertLyricAtNextNote(app, ui);
}

void stepCursor(EventStore& store, UserInterface& ui, bool forward) {
  if (store.lyricCursor == nullptr) return;
  // At either end of the list the cursor becomes null and no dialog opens.
  store.lyricCursor = forward ? store.lyricCursor->next : store.lyricCursor->prev;
  editCursorLyric(store, ui);
}

}  // namespace

int32_t nextNoteOnTime(const EventStore& store, int channel, int32_t t) {
  const EventArray& song = store.songEvents;
  int32_t i = 0;
  while (i < song.count && song[i].time <= t) ++i;
  for (; i < song.count; ++i)
    if (isSoundingNoteOnOf(song[i].message, channel)) return song[i].time;
  return 0;
}

int32_t previousNoteOnTime(const EventStore& store, int channel, int32_t t) {
  const EventArray& song = store.songEvents;
  if (song.count < 2) return 0;
  int32_t i = song.count - 1;
  while (song[i].time >= t && i > 1) --i;
  for (; i >= 1; --i)
    if (isSoundingNoteOnOf(song[i].message, channel)) return song[i].time;
  return 0;
}

void lyricCommand(AppState& app, UserInterface& ui, LyricKey key) {
  // Playback stops for every lyric key, also one that changes nothing.
  stopPlaybackNow(app);
  EventStore& store = app.store;
  switch (key) {
    case LyricKey::Home:
      moveToFirstLyricFromCursor(app, ui);
      break;
    case LyricKey::Up:
      stepCursor(store, ui, false);
      break;
    case LyricKey::Down:
      stepCursor(store, ui, true);
      break;
    case LyricKey::Right:
      stepToNoteLyric(app, ui, true);
      break;
    case LyricKey::Left:
      stepToNoteLyric(app, ui, false);
      break;
    case LyricKey::Insert:
      insertLyricAtNextNote(app, ui);
      break;
    case LyricKey::Delete:
      if (store.lyricCursor != nullptr) {
        store.lyricList.remove(store.lyricCursor);
        store.lyricCursor = nullptr;
      }
      break;
  }
  ui.repaintView();
}

void editLyricCommand(AppState& app, UserInterface& ui) {
  moveToFirstLyricFromCursor(app, ui);
}

void editTrackNameCommand(AppState& app, UserInterface& ui) {
  // Cancel leaves the picker and the window untouched.
  if (!editTextOf(app.store.trackName(app.selection.currentChannel), ui, "Edit Track Name")) return;
  ui.refreshChannelPicker();
  ui.repaintWindow();
}

}  // namespace sonvel
