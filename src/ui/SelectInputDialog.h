#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "midiio/Devices.h"

class QComboBox;

namespace sonvel {

// The Select Input Device dialog: the input devices by number and "pc keyboard" last, in a
// drop-down list that opens on the current choice.
class SelectInputDialog : public QDialog {
  Q_OBJECT

 public:
  SelectInputDialog(const std::vector<InputDeviceEntry>& entries, int16_t current, QWidget* owner);

  // The tag of the selected entry, or nothing when no entry is selected.
  std::optional<int16_t> chosen() const;
  QComboBox* list() const { return list_; }

 private:
  std::vector<InputDeviceEntry> entries_;
  QComboBox* list_;
};

// Runs the dialog modally over owner: the tag chosen with OK, or nothing on Cancel. OK with no
// entry selected counts as Cancel, so the input choice never becomes a value of no entry.
std::optional<int16_t> runSelectInputDialog(QWidget* owner,
                                            const std::vector<InputDeviceEntry>& entries,
                                            int16_t current);

}  // namespace sonvel
