#pragma once

#include <cstdint>
#include <string>

#include "drums/DrumBank.h"

namespace sonvel {

// What the Drum Edit dialog keeps from one opening to the next.
struct DrumEditorState {
  int32_t selectedPattern = -1;     // pattern being edited, 0-31, or -1 for none
  int32_t selectedInstrument = -1;  // drum instrument being edited, 0-60, or -1 for none
  bool instrumentClipMode = true;   // Cut/Copy/Paste work on one instrument's steps, else a pattern
  // Pattern mode uses its stepCount, stepTime and grid; instrument mode only the grid's
  // instrument-0 column. stepReserve is never copied.
  DrumPattern patternClipboard{};
  // The file names last chosen in the Load and Save dialogs; empty at start.
  std::string lastLoadPath;
  std::string lastSavePath;
};

}  // namespace sonvel
