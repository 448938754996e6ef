#include "ui/DialogUnits.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QString>

#include "ui/ViewCanvas.h"

namespace sonvel {

DialogUnits::DialogUnits(const QFont& font) {
  // The average width is taken over the 52 Latin letters, rounded to the nearest pixel.
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  avgCharWidth_ = qMax(1, (letters + 26) / 52);
  charHeight_ = qMax(1, metrics.height());
}

QFont dialogFont() {
  // The family of the bundled face, registered once by the view's fonts.
  QFont font(loadViewFonts().windowFont.family());
  font.setPointSize(8);
  font.setWeight(QFont::Normal);
  return font;
}

DialogUnits shapeDialog(QDialog& dialog, const QString& title, int widthUnits, int heightUnits,
                        bool withSystemMenu) {
  dialog.setFont(dialogFont());
  dialog.setWindowTitle(title);
  dialog.setModal(true);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (withSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  dialog.setWindowFlags(flags);
  const DialogUnits units(dialog.font());
  dialog.setFixedSize(units.size(widthUnits, heightUnits));
  return units;
}

OkCancelButtons addOkCancelButtons(QDialog& dialog, const DialogUnits& units, QRect okUnits,
                                   QRect cancelUnits) {
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setGeometry(units.rect(okUnits.x(), okUnits.y(), okUnits.width(), okUnits.height()));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setGeometry(
      units.rect(cancelUnits.x(), cancelUnits.y(), cancelUnits.width(), cancelUnits.height()));
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return {ok, cancel};
}

}  // namespace sonvel
