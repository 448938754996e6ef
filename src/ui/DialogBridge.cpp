// The value, Volume Pattern, text, Select Input Device and Select Output dialogs behind the user
// interface.

#include "ui/QtUserInterface.h"
#include "ui/SelectInputDialog.h"
#include "ui/SelectOutputDialog.h"
#include "ui/TextDialog.h"
#include "ui/ValueDialog.h"
#include "ui/VolumePatternDialog.h"

namespace sonvel {

// Each method here passes its arguments to the matching run function, with dialogParent() as the
// owner, and returns that function's result unchanged.
std::optional<int32_t> QtUserInterface::askValue(const ValueDialogSetup& setup) {
  return runValueDialog(dialogParent(), setup);
}

// The caller's 32-entry array is passed by non-const reference, so the dialog function receives
// that array itself rather than a copy.
bool QtUserInterface::askStepPattern(std::array<uint8_t, 32>& stepPattern) {
  return runVolumePatternDialog(dialogParent(), stepPattern);
}

std::optional<std::string> QtUserInterface::editText(const std::string& title,
                                                     const std::string& current) {
  return runTextDialog(dialogParent(), title, current);
}

// The device entries and the current selection are passed through as they are, with their original
// types.
std::optional<int16_t> QtUserInterface::chooseInputDevice(
    const std::vector<InputDeviceEntry>& entries, int16_t current) {
  return runSelectInputDialog(dialogParent(), entries, current);
}

std::optional<int> QtUserInterface::chooseOutputDevice(const std::vector<std::string>& names,
                                                       int current) {
  return runSelectOutputDialog(dialogParent(), names, current);
}

}  // namespace sonvel
