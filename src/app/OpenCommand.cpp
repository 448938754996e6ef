#include "app/OpenCommand.h"

#include <filesystem>
#include <utility>

#include "app/SongDocument.h"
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
      readWholeMidiFile(path, store, state.timing, state.channelPrograms, messages);
  if (!loadSucceeded(outcome.status)) {
    // The tracks merged before the bad chunk do not stay: a refused file gives an empty song.
    resetSong(store);
    return outcome.status;
  }
  derivePatternsFromSong(state.drumBank, state.timing, store);
  return outcome.status;
}

UserMessage notOpenedMessage(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return {"The file \"" + name + "\" could not be opened.", std::string(SONVEL_ERROR),
          MessageIcon::Error};
}

void openChosenPath(AppState& state, UserInterface& ui, const std::string& path) {
  state.shell.lastOpenPath = path;
  if (!isReadableFile(path)) {
    ui.showMessage(notOpenedMessage(path));
    return;
  }
  state.shell.lastOpenRead = openSong(state, ui, path) == ReadStatus::Read;
  // Read or refused, the song was replaced: its history starts here.
  startFreshHistory(state);
  markSongSaved(state, ui, state.shell.lastOpenRead ? path : std::string());
}

void openCommand(AppState& state, UserInterface& ui) {
  // A dropped file or a recent one was chosen already; the question still guards it.
  std::optional<std::string> path = std::exchange(state.shell.chosenOpenPath, std::nullopt);
  if (!settleUnsavedChanges(state, ui)) return;
  if (!path) path = ui.choosePath(openFileRequest(state.shell.lastOpenPath));
  if (!path) return;
  openChosenPath(state, ui, *path);
}

}  // namespace sonvel
