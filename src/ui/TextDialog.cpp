#include "ui/TextDialog.h"

#include <QLineEdit>

#include "model/TextEventList.h"
#include "ui/DialogUnits.h"

namespace sonvel {

namespace {
// A text node keeps 31 characters and its terminator.
constexpr int MAX_TEXT = static_cast<int>(sizeof(TextEvent::text)) - 1;
}  // namespace

TextDialog::TextDialog(const std::string& title, const std::string& current, QWidget* owner)
    : QDialog(owner) {
  const DialogUnits units =
      shapeDialog(*this, QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())),
                  186, 60, /*withSystemMenu=*/true);
  edit_ = new QLineEdit(this);
  edit_->setGeometry(units.rect(7, 14, 172, 14));
  // Only 31 characters are kept, so the box takes no more: what the user sees is what is stored.
  edit_->setMaxLength(MAX_TEXT);
  edit_->setText(QString::fromLatin1(current.data(), static_cast<qsizetype>(current.size())));
  addOkCancelButtons(*this, units, QRect(72, 39, 50, 14), QRect(129, 39, 50, 14));
  edit_->setFocus();
}

std::string TextDialog::storedText() const {
  // Characters beyond U+00FF have no byte of their own and are stored as '?'.
  return edit_->text().left(MAX_TEXT).toLatin1().toStdString();
}

std::optional<std::string> runTextDialog(QWidget* owner, const std::string& title,
                                         const std::string& current) {
  TextDialog dialog(title, current, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.storedText();
}

}  // namespace sonvel
