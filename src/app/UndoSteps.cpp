/*
 * Connects the app's state to the undo history: each call builds a fresh bundle of references to
 * every part of the song the history keeps and hands it over, so begin, record, undo and redo all
 * work on the same parts. After undo or redo, the selection and pickers are refreshed only when
 * the history reports a step was taken.
 */
#include "app/UndoSteps.h"

#include <span>

#include "app/UserInterface.h"
#include "edit/Clipboard.h"

namespace sonvel {

SongParts songParts(AppState& app) {
  EventStore& store = app.store;
  // The drum bank goes in as its raw bytes, through a one-element span viewed as writable, so the
  // history can copy and restore it whole.
  return {store.songEvents,
          store.trackNameList,
          store.lyricList,
          store.lyricCursor,
          app.timing,
          app.channelPrograms,
          std::as_writable_bytes(std::span(&app.drumBank, 1))};
}

void startFreshHistory(AppState& app) {
  app.store.history.resetLater();
}

void beginUndoStep(AppState& app) {
  app.store.history.begin(songParts(app));
}

void closeUndoStep(AppState& app) {
  app.store.history.record(songParts(app));
}

namespace {

// The restored song may have other programs, track names and timing: the pickers show them.
void showRestoredSong(AppState& app, UserInterface& ui) {
  selectInRectangle(app.store, app.selection);
  ui.refreshChannelPicker();
  ui.refreshInstrumentPicker();
}

}  // namespace

void undoStep(AppState& app, UserInterface& ui) {
  if (app.store.history.undo(songParts(app))) showRestoredSong(app, ui);
}

void redoStep(AppState& app, UserInterface& ui) {
  if (app.store.history.redo(songParts(app))) showRestoredSong(app, ui);
}

}  // namespace sonvel
