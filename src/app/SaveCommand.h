#pragma once

#include <optional>
#include <string>

#include "app/AppState.h"
#include "app/UserInterface.h"

namespace sonvel {

// The save-file dialog of File > Save as: title "Save Midi File", the filters of Open, default
// extension "mid", starting from the remembered path.
FileDialogRequest saveFileRequest(const std::string& lastSavePath);

// File > Save as: asks for a path and, if one is chosen, remembers it and writes the song
// there (writeMidiFile). Returns the path written, nothing when cancelled or failed. No repaint.
std::optional<std::string> saveAsCommand(AppState& state, UserInterface& ui,
                                         std::string& lastSavePath);

}  // namespace sonvel
