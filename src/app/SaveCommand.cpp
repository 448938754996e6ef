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

void saveAsCommand(AppState& state, UserInterface& ui, std::string& lastSavePath) {
  const std::optional<std::string> path = ui.choosePath(saveFileRequest(lastSavePath));
  if (!path) return;
  lastSavePath = *path;
  writeMidiFile(*path, state.store, state.timing, state.channelPrograms, ui);
}

}  // namespace sonvel
