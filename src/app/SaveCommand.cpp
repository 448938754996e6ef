/*
 * Builds the Save as dialog request from Open's and writes to the chosen path, remembering it
 * before the write so that a failed save still reopens the dialog there.
 */
#include "app/SaveCommand.h"

#include "app/OpenCommand.h"
#include "midifile/MidiFileWriter.h"

namespace sonvel {

FileDialogRequest saveFileRequest(const std::string& lastSavePath) {
  FileDialogRequest request = openFileRequest(lastSavePath);
  request.title = "Save Midi File";
  request.defaultExtension = "mid";
  request.save = true;
  return request;
}

std::optional<std::string> saveAsCommand(AppState& state, UserInterface& ui,
                                         std::string& lastSavePath) {
  std::optional<std::string> path = ui.choosePath(saveFileRequest(lastSavePath));
  // Cancel returns before lastSavePath changes.
  if (!path) return std::nullopt;
  lastSavePath = *path;
  if (!writeMidiFile(*path, state.store, state.timing, state.channelPrograms, ui)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace sonvel
