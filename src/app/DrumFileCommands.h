#pragma once

#include <string>

#include "app/UserInterface.h"
#include "drums/DrumBank.h"

namespace sonvel {

// The Drum Edit dialog's Load and Save: the file dialogs ("Open Midi/Vorn Drums", "Save
// Midi/Vorn Drums", "VDR Files" / "*.vdr", default extension ".vdr"), each starting from its own
// remembered path. Cancel does nothing; a chosen path is remembered and loaded or saved, and a
// failure is shown. Return whether the bank was loaded or the file written.
bool loadDrumFileCommand(DrumBank& bank, UserInterface& ui, std::string& lastLoadPath);
bool saveDrumFileCommand(const DrumBank& bank, UserInterface& ui, std::string& lastSavePath);

}  // namespace sonvel
