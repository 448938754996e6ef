#include "app/KeyHandling.h"

#include <optional>

#include "app/LyricCommands.h"
#include "app/SongDocument.h"
#include "app/UndoSteps.h"
#include "edit/Clipboard.h"
#include "edit/KeyboardEdits.h"
#include "midiio/VirtualKeys.h"

namespace sonvel {

namespace {

std::optional<LyricKey> lyricKeyOf(int key) {
  switch (key) {
    case VK_HOME:
      return LyricKey::Home;
    case VK_UP:
      return LyricKey::Up;
    case VK_DOWN:
      return LyricKey::Down;
    case VK_RIGHT:
      return LyricKey::Right;
    case VK_LEFT:
      return LyricKey::Left;
    case VK_INSERT:
      return LyricKey::Insert;
    case VK_DELETE:
      return LyricKey::Delete;
    default:
      return std::nullopt;
  }
}

// Ctrl held: the clipboard and lyric keys. Returns whether the view still needs its repaint
// (the lyric commands stop playback and repaint by themselves).
bool runCtrlKey(AppState& app, UserInterface& ui, int key) {
  switch (key) {
    case VK_C:
      copySelection(app.store, app.selection);
      return true;
    case VK_X:
      cutSelection(app.store, app.selection);
      return true;
    case VK_V:
      if (!pasteClipboard(app.store, app.selection)) ui.showMessage(songFullMessage(app.store));
      return true;
    default:
      break;
  }
  const std::optional<LyricKey> lyricKey = lyricKeyOf(key);
  if (!lyricKey) return false;
  releaseLyricKeys(app.transport);
  lyricCommand(app, ui, *lyricKey);
  return false;
}

// No Ctrl: the editing keys of the selection. Returns whether the key acted.
bool runEditingKey(AppState& app, UserInterface& ui, int key, bool shift) {
  EventStore& store = app.store;
  const Selection& selection = app.selection;
  const int32_t step = app.timing.msPerStep;
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      const int32_t delta = key == VK_UP ? -step : step;
      if (shift) {
        resizeSelectedNotes(store, selection, delta);
      } else {
        moveSelectedNotes(store, selection, delta);
      }
      return true;
    }
    case VK_LEFT:
      transposeSelectedNotes(store, -1);
      return true;
    case VK_RIGHT:
      transposeSelectedNotes(store, +1);
      return true;
    case VK_INSERT: {
      const bool merged =
          shift ? insertNoteEnd(store, selection) : insertNoteAtSelection(store, selection);
      if (!merged) ui.showMessage(songFullMessage(store));
      return true;
    }
    default:
      return false;
  }
}

bool keyboardIsInput(const TransportState& transport) {
  return transport.inputDevice == PC_KEYBOARD_INPUT;
}

}  // namespace

void keyPressed(AppState& app, UserInterface& ui, HeldKeyNotes& held, const KeyStroke& stroke) {
  TransportState& transport = app.transport;
  const int key = stroke.virtualKey;
  if (!keyboardIsInput(transport) || key <= 0 || key > 255) return;
  if (transport.keyDown[static_cast<size_t>(key)]) return;  // auto-repeat
  transport.keyDown[static_cast<size_t>(key)] = 1;

  const uint32_t songTime = stroke.clockMs - transport.baseTime;
  if (stroke.ctrl) {
    held.note[static_cast<size_t>(key)] = 0;  // a Ctrl key plays no note
  } else {
    startKeyNote(app.engine, transport, app.store, held, app.selection.currentChannel, key,
                 songTime);
  }
  if (shiftOctave(transport, key)) return;
  if (transport.recording) return;

  beginUndoStep(app);
  const bool repaint =
      stroke.ctrl ? runCtrlKey(app, ui, key) : runEditingKey(app, ui, key, stroke.shift);
  // An editing key or a Ctrl key (the clipboard, the lyrics) is one undo step.
  if (stroke.ctrl || repaint) closeUndoStep(app);
  markSongChanged(app.view, app.store, app.timing);
  if (repaint) ui.repaintView();
  refreshSongStatus(app, ui);
}

void keyReleased(AppState& app, HeldKeyNotes& held, const KeyStroke& stroke) {
  TransportState& transport = app.transport;
  const int key = stroke.virtualKey;
  // Not tied to the input choice: a key held while the input became a port still ends its note.
  if (key <= 0 || key > 255 || !transport.keyDown[static_cast<size_t>(key)]) return;
  transport.keyDown[static_cast<size_t>(key)] = 0;
  if (held.note[static_cast<size_t>(key)] == 0 && !transport.recording) {
    // A key pressed with Ctrl held started no note. Its release still sends the key's note-off
    // to the output, but a recording never gets a stray note end that could cut off a song note.
    held.note[static_cast<size_t>(key)] = static_cast<uint8_t>(keyboardNote(transport, key));
  }
  endKeyNote(app.engine, transport, app.store, held, app.selection.currentChannel, key,
             stroke.clockMs - transport.baseTime);
}

void releaseAllKeys(AppState& app, HeldKeyNotes& held, uint32_t clockMs) {
  for (int key = 1; key < VIRTUAL_KEY_COUNT; ++key) {
    if (app.transport.keyDown[static_cast<size_t>(key)]) {
      keyReleased(app, held, KeyStroke{key, false, false, clockMs});
    }
  }
}

}  // namespace sonvel
