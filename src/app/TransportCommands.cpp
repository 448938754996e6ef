#include "app/TransportCommands.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/DeviceCommands.h"
#include "app/SongDocument.h"
#include "app/UndoSteps.h"
#include "app/UserInterface.h"
#include "drums/DrumPatternSong.h"
#include "edit/Clipboard.h"
#include "midiio/Devices.h"
#include "midiio/Player.h"
#include "midiio/Recorder.h"

namespace sonvel {
namespace {

// Starts the player and puts the play line at the start position.
void startPlayer(AppState& app) {
  const uint32_t start =
      startPlayback(app.engine, app.transport, app.store, app.timing, app.selection.selectionStart);
  const int32_t row = rowOfTime(app.view, app.timing, static_cast<int32_t>(start));
  app.view.playLineY = std::clamp(row, VIEW_TOP, VIEW_BOTTOM);
}

// Play, Record and the audition need an output: without one they say where to choose it. A
// device that has gone is noticed here first.
bool haveOutput(AppState& app, UserInterface& ui) {
  const bool told = checkLostDevices(app, ui);  // its message says where to choose
  if (app.transport.devicesReady) return true;
  if (!told) ui.showMessage(noOutputMessage());
  return false;
}

// Asks whether to keep the recording; on Yes merges it (aligned when asked for).
void keepOrDiscardRecording(AppState& app, UserInterface& ui) {
  if (app.store.insertBuffer.count == 0) return;
  if (!ui.askYesNo("Do you want to keep the recording?", "Done Recording")) return;
  beginUndoStep(app);
  if (!keepRecording(app.store, app.transport, app.timing)) {
    ui.showMessage(songFullMessage(app.store));
    return;
  }
  // The merge moved the song's events: the selection is rebuilt from its rectangle.
  selectInRectangle(app.store, app.selection);
  closeUndoStep(app);
}

}  // namespace

void stopPlaybackNow(AppState& app) {
  stopPlaybackAndWait(app.engine, app.transport);
}

void playSong(AppState& app, UserInterface& ui) {
  stopPlaybackNow(app);
  if (!haveOutput(app, ui)) return;
  copySongToPlayBuffer(app.store);
  ui.focusMainWindow();
  sendChannelPrograms(*app.engine.output, app.channelPrograms);
  startPlayer(app);
  ui.repaintView();
}

void recordSong(AppState& app, UserInterface& ui) {
  // A recording still running is kept or discarded before the new one empties the buffer.
  stopPlaybackNow(app);
  if (!haveOutput(app, ui)) return;
  copySongToPlayBuffer(app.store);
  ui.focusMainWindow();
  sendChannelPrograms(*app.engine.output, app.channelPrograms);
  if (app.transport.inputDevice == PC_KEYBOARD_INPUT) ui.focusMainWindow();
  startRecording(app.engine, app.transport, app.store, app.selection.currentChannel);
  startPlayer(app);
}

void stopSong(AppState& app, UserInterface& ui) {
  if (!app.transport.devicesReady) return;
  stopPlaybackNow(app);
  ui.focusMainWindow();
  ui.repaintView();
}

void auditionPatternSong(AppState& app, UserInterface& ui) {
  if (app.transport.playing) return;
  stopPlaybackNow(app);  // an ended playback's UI-thread part runs before the buffer is rebuilt
  if (!haveOutput(app, ui)) return;
  buildPatternSong(app.store, app.drumBank, app.timing);
  startPlayer(app);
}

bool mayCloseSong(AppState& app, UserInterface& ui) {
  stopPlaybackNow(app);
  return settleUnsavedChanges(app, ui);
}

void finishPlayback(AppState& app, UserInterface& ui) {
  const bool recorded = app.transport.recording != 0;
  if (recorded) keepOrDiscardRecording(app, ui);
  app.transport.recording = 0;
  markSongChanged(app.view, app.store, app.timing);
  if (recorded) resumeLiveInput(app.engine);
  ui.repaintView();
  refreshSongStatus(app, ui);
}

}  // namespace sonvel
