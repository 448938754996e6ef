#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace sonvel {

// The Select Output dialog: the built-in synthesizer and every MIDI output port by name, in a
// drop-down list that opens on the current output.
class SelectOutputDialog : public QDialog {
  Q_OBJECT

 public:
  SelectOutputDialog(const std::vector<std::string>& names, int current, QWidget* owner);

  // The index of the selected entry, or nothing when no entry is selected.
  std::optional<int> chosen() const;
  QComboBox* list() const { return list_; }

 private:
  QComboBox* list_;
};

// Runs the dialog modally over owner: the index chosen with OK, or nothing on Cancel (or OK with
// nothing selected).
std::optional<int> runSelectOutputDialog(QWidget* owner, const std::vector<std::string>& names,
                                         int current);

}  // namespace sonvel
