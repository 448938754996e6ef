#include "app/OpenCommand.h"

#include <utility>

#include "app/UndoSteps.h"

#include "drums/DrumPatternSong.h"

namespace sonvel {

FileDialogRequest openFileRequest(const std::string& lastOpenPath) {
  FileDialogRequest request;
  request.title = "Open Midi File";
  // Every kind the reader takes first, so that karaoke files show without a change of filter.
  request.filters = {{"MIDI files", "*.mid;*.midi;*.kar"},
                     {" MIDI Files", "*.mid;*.midi"},
                     {" Karaoke Files", "*.kar"}};
  request.defaultExtension = ".mid";
  request.lastPath = lastOpenPath;
  request.save = false;
  return request;
}

ReadStatus openSong(AppState& state, MessageSink& messages, const std::string& path) {
  EventStore& store = state.store;
  resetSong(store);
  const ReadOutcome outcome =
      readMidiFile(path, store, state.timing, state.channelPrograms, messages);
  if (!loadSucceeded(outcome.status)) {
    // The tracks merged before the bad chunk do not stay: a refused file gives an empty song.
    resetSong(store);
    return outcome.status;
  }

  copyPlayBufferToInsert(store);
  if (!mergeAtOffset(store, 0) && !outcome.songFullShown) {
    messages.showMessage(songFullMessage(store));
  }
  derivePatternsFromSong(state.drumBank, state.timing, store);
  return outcome.status;
}

void openCommand(AppState& state, UserInterface& ui) {
  std::optional<std::string> path = std::exchange(state.shell.chosenOpenPath, std::nullopt);
  if (!path) path = ui.choosePath(openFileRequest(state.shell.lastOpenPath));
  if (!path) return;
  state.shell.lastOpenPath = *path;
  state.shell.lastOpenRead = openSong(state, ui, *path) == ReadStatus::Read;
  // Read or refused, the song was replaced: its history starts here.
  startFreshHistory(state);
}

}  // namespace sonvel
