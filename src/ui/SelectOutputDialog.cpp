/*
 * Builds the Select Output Device dialog: a label and a drop-down listing each name in order, then
 * OK and Cancel buttons. Because the rows follow the order of names, the result is a position in
 * names. Only OK with a row selected yields that position.
 */
#include "ui/SelectOutputDialog.h"

#include <QComboBox>
#include <QLabel>

#include "ui/DialogUnits.h"

namespace sonvel {

SelectOutputDialog::SelectOutputDialog(const std::vector<std::string>& names, int current,
                                       QWidget* owner)
    : QDialog(owner) {
  const DialogUnits units =
      shapeDialog(*this, QStringLiteral("Select Output Device"), 186, 62, /*withSystemMenu=*/true);
  auto* label = new QLabel(QStringLiteral("MIDI output Device"), this);
  label->setGeometry(units.rect(7, 7, 172, 8));
  list_ = new QComboBox(this);
  list_->setGeometry(units.rect(7, 18, 172, 14));
  for (const std::string& name : names) {
    // Port names come from the system in UTF-8.
    list_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  // A current value outside the list opens with nothing selected. For example, -1, or 5 with three
  // names.
  list_->setCurrentIndex(current >= 0 && current < list_->count() ? current : -1);
  addOkCancelButtons(*this, units, QRect(72, 41, 50, 14), QRect(129, 41, 50, 14));
}

std::optional<int> SelectOutputDialog::chosen() const {
  const int index = list_->currentIndex();
  // When an entry is selected, its row index is its position in names.
  if (index < 0) return std::nullopt;
  return index;
}

std::optional<int> runSelectOutputDialog(QWidget* owner, const std::vector<std::string>& names,
                                         int current) {
  SelectOutputDialog dialog(names, current, owner);
  // Anything other than OK gives nothing, whatever is selected.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace sonvel
