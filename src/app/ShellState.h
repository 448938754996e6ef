#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edit/Transforms.h"

namespace sonvel {

class SettingsStore;

// What the command dispatch keeps between commands for the whole run.
struct ShellState {
  std::string lastOpenPath;   // the Open dialog starts here; empty at start
  bool lastOpenRead = true;   // whether the last Open read its file; true before any Open
  std::string lastSavePath;   // the Save as dialog starts here; empty at start
  RandomState random;         // Randomize and Detune draw from one sequence for the whole run
  StepPattern stepPattern{};  // the Volume Pattern sliders, read from the song at each opening
  // The Export Audio dialog starts here; empty at start.
  std::string lastExportPath;
  // A path chosen outside the Open dialog (the command line, a drop, Open Recent): the next
  // Open takes it instead of asking.
  std::optional<std::string> chosenOpenPath;
  std::vector<std::string> recentFiles;  // File > Open Recent, newest first, at most eight
  SettingsStore* settings = nullptr;     // the remembered choices; none in sonvel-cli
};

}  // namespace sonvel
