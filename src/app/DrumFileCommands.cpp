/*
 * Builds the file-dialog request for the Drum Edit dialog's Load and Save, then passes the chosen
 * path to loadDrumFile or saveDrumFile.
 */
#include "app/DrumFileCommands.h"

#include "drums/DrumFile.h"

namespace sonvel {

namespace {

FileDialogRequest drumFileRequest(const char* title, const std::string& lastPath, bool save) {
  FileDialogRequest request;
  request.title = title;
  request.filters = {{"VDR Files", "*.vdr"}};
  request.defaultExtension = ".vdr";
  request.lastPath = lastPath;
  request.save = save;
  return request;
}

}  // namespace

bool loadDrumFileCommand(DrumBank& bank, UserInterface& ui, std::string& lastLoadPath) {
  const auto path = ui.choosePath(drumFileRequest("Open Midi/Vorn Drums", lastLoadPath, false));
  if (!path) return false;
  // The path is remembered before loading, so the next dialog starts there even when the load
  // fails.
  lastLoadPath = *path;
  return loadDrumFile(*path, bank, ui);
}

bool saveDrumFileCommand(const DrumBank& bank, UserInterface& ui, std::string& lastSavePath) {
  const auto path = ui.choosePath(drumFileRequest("Save Midi/Vorn Drums", lastSavePath, true));
  if (!path) return false;
  lastSavePath = *path;
  return saveDrumFile(*path, bank, ui);
}

}  // namespace sonvel
