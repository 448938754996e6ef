/*
 * Builds the Select Input Device dialog: a label and a drop-down laid out in dialog units, then OK
 * and Cancel buttons. The dialog keeps its own copy of the entries, so that chosen() can map the
 * drop-down's index back to an entry's tag. Only OK with an entry selected yields a tag.
 */
#include "ui/SelectInputDialog.h"

#include <QComboBox>
#include <QLabel>

#include "ui/DialogUnits.h"

namespace sonvel {

SelectInputDialog::SelectInputDialog(const std::vector<InputDeviceEntry>& entries, int16_t current,
                                     QWidget* owner)
    : QDialog(owner), entries_(entries) {
  const DialogUnits units =
      shapeDialog(*this, QStringLiteral("Select Input Device"), 186, 62, /*withSystemMenu=*/true);
  auto* label = new QLabel(QStringLiteral("MIDI input Device"), this);
  label->setGeometry(units.rect(7, 7, 172, 8));
  list_ = new QComboBox(this);
  list_->setGeometry(units.rect(7, 18, 172, 14));
  for (const InputDeviceEntry& entry : entries_) {
    // Port names come from the system in UTF-8.
    list_->addItem(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
  }
  // With no entries the drop-down is left with nothing selected. Otherwise entryIndexOf decides
  // which row opens selected for the current tag.
  list_->setCurrentIndex(entries_.empty() ? -1 : entryIndexOf(entries_, current));
  addOkCancelButtons(*this, units, QRect(72, 41, 50, 14), QRect(129, 41, 50, 14));
}

std::optional<int16_t> SelectInputDialog::chosen() const {
  const int index = list_->currentIndex();
  // An index of -1 (nothing selected) or one past the entries gives nothing rather than a tag.
  if (index < 0 || index >= static_cast<int>(entries_.size())) return std::nullopt;
  return entries_[static_cast<size_t>(index)].tag;
}

std::optional<int16_t> runSelectInputDialog(QWidget* owner,
                                            const std::vector<InputDeviceEntry>& entries,
                                            int16_t current) {
  SelectInputDialog dialog(entries, current, owner);
  // Cancel, Escape or the close box give nothing without reading the selection.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace sonvel
