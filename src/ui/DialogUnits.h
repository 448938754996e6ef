#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QPushButton;

namespace sonvel {

// Converts dialog-template units to pixels the classic way: a horizontal unit is a quarter
// of the dialog font's average character width, a vertical unit an eighth of its height.
// Every dialog of the program lays out its controls from its template through this.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int x(int units) const { return units * avgCharWidth_ / 4; }
  int y(int units) const { return units * charHeight_ / 8; }
  QRect rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
  }
  QSize size(int width, int height) const { return QSize(x(width), y(height)); }

  int avgCharWidth() const { return avgCharWidth_; }  // pixels
  int charHeight() const { return charHeight_; }      // pixels

 private:
  int avgCharWidth_;
  int charHeight_;
};

// The font of every dialog: the bundled sans face at 8 points, so the dialogs have the same
// size on every machine.
QFont dialogFont();

// Gives a modal dialog the dialog font, its title and its fixed template size (in dialog
// units); withSystemMenu adds the close button to the caption bar. Returns the units of the
// dialog's font for placing its controls.
DialogUnits shapeDialog(QDialog& dialog, const QString& title, int widthUnits, int heightUnits,
                        bool withSystemMenu);

// The OK (default, accepts) and Cancel (rejects) buttons of a dialog, placed at template
// positions given in dialog units.
struct OkCancelButtons {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancelButtons addOkCancelButtons(QDialog& dialog, const DialogUnits& units, QRect okUnits,
                                   QRect cancelUnits);

}  // namespace sonvel
