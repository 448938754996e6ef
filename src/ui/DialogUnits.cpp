/*
 * Builds dialogs from template tables. shapeDialog gives a dialog its font, title, window flags
 * and fixed size, and returns the DialogUnits measured from that font. makeControl and
 * makeControls then create each table entry as a child widget, placed in pixels through those
 * units. Every control gets its object name, and each control other than static text also gets its
 * id as the "controlId" property. addOkCancelButtons creates the two standard buttons by the same
 * route and connects them to accept and reject, so shapeDialog must come first.
 */
#include "ui/DialogUnits.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>

#include "ui/ViewCanvas.h"

namespace sonvel {

DialogUnits::DialogUnits(const QFont& font) {
  // The average width is taken over the 52 Latin letters, rounded to the nearest pixel.
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Adding 26 before dividing by 52 rounds half up: a 286 px total gives 312 / 52 = 6, and 285
  // gives 311 / 52 = 5. qMax keeps both measures at least 1.
  avgCharWidth_ = qMax(1, (letters + 26) / 52);
  charHeight_ = qMax(1, metrics.height());
}

QFont dialogFont() {
  // The family of the bundled face, registered once by the view's fonts.
  QFont font(loadViewFonts().windowFont.family());
  // The size is fixed at 8 points, not taken from the view font, so the dialog sizes do not depend
  // on the view's font size.
  font.setPointSize(8);
  font.setWeight(QFont::Normal);
  return font;
}

DialogUnits shapeDialog(QDialog& dialog, const QString& title, int widthUnits, int heightUnits,
                        bool withSystemMenu) {
  dialog.setFont(dialogFont());
  dialog.setWindowTitle(title);
  dialog.setModal(true);
  // CustomizeWindowHint with only the title hint leaves the caption bar without its close and
  // system-menu buttons unless withSystemMenu adds them.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (withSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  dialog.setWindowFlags(flags);
  // The units are measured after setFont so that the size follows the dialog font. With a 6 px
  // average width and a 13 px height, a 186 x 60 template becomes 279 x 97 pixels (780 / 8
  // truncates).
  const DialogUnits units(dialog.font());
  dialog.setFixedSize(units.size(widthUnits, heightUnits));
  return units;
}

namespace {

// Line edits and combo boxes are created empty; the text is used only for labels and buttons.
QWidget* newControl(QDialog& dialog, ControlKind kind, const QString& text) {
  switch (kind) {
    case ControlKind::Label:
      return new QLabel(text, &dialog);
    case ControlKind::Button:
      return new QPushButton(text, &dialog);
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(text, &dialog);
      button->setDefault(true);
      return button;
    }
    case ControlKind::LineEdit:
      return new QLineEdit(&dialog);
    case ControlKind::ComboBox:
      return new QComboBox(&dialog);
    case ControlKind::HorizontalBar:
      return new QScrollBar(Qt::Horizontal, &dialog);
    case ControlKind::VerticalBar:
      return new QScrollBar(Qt::Vertical, &dialog);
  }
  return nullptr;
}

}  // namespace

QWidget* makeControl(QDialog& dialog, const DialogUnits& units, const DialogControl& control) {
  QWidget* widget = newControl(dialog, control.kind, QString::fromLatin1(control.text));
  widget->setGeometry(units.rect(control));
  // Static text gets no controlId property, so nothing can look it up by id.
  if (control.id != STATIC_TEXT) widget->setProperty("controlId", control.id);
  widget->setObjectName(QString::fromLatin1(control.name));
  return widget;
}

DialogControls makeControls(QDialog& dialog, const DialogUnits& units,
                            std::span<const DialogControl> table) {
  DialogControls controls;
  for (const DialogControl& control : table) {
    QWidget* widget = makeControl(dialog, units, control);
    // A later entry with the same id replaces an earlier one in the map.
    if (control.id != STATIC_TEXT) controls[control.id] = widget;
  }
  return controls;
}

void acceptOnOkRejectOnCancel(QDialog& dialog, QPushButton* ok, QPushButton* cancel) {
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

OkCancelButtons addOkCancelButtons(QDialog& dialog, const DialogUnits& units, QRect okUnits,
                                   QRect cancelUnits) {
  const auto button = [&](int id, ControlKind kind, const char* text, QRect where) {
    // The control is built with an empty name, so these two buttons have no object name. The cast
    // to QPushButton holds because both kinds used here create push buttons.
    return static_cast<QPushButton*>(makeControl(
        dialog, units, {id, kind, "", text, where.x(), where.y(), where.width(), where.height()}));
  };
  QPushButton* ok = button(ID_OK, ControlKind::DefaultButton, "OK", okUnits);
  QPushButton* cancel = button(ID_CANCEL, ControlKind::Button, "Cancel", cancelUnits);
  acceptOnOkRejectOnCancel(dialog, ok, cancel);
  return {ok, cancel};
}

}  // namespace sonvel
