#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <span>

class QDialog;
class QPushButton;
class QWidget;

namespace sonvel {

// A dialog is built from a constant table of its controls in creation order, which is also the
// tab order; the dialog's tests read the same table.
enum class ControlKind {
  Label,
  Button,
  DefaultButton,
  LineEdit,
  ComboBox,
  HorizontalBar,
  VerticalBar
};

inline constexpr int STATIC_TEXT = -1;  // the id of a label that the code never addresses
inline constexpr int ID_OK = 1;         // the OK button of every dialog
inline constexpr int ID_CANCEL = 2;     // its Cancel button

struct DialogControl {
  int id;  // template id, kept in the widget's property "controlId"
  ControlKind kind;
  const char* name;         // the widget's object name, by which tests find it; "" for none
  const char* text;         // a label's or button's text; "" where the dialog sets it
  int x, y, width, height;  // dialog units
};

// A row of like controls side by side: control i has the id firstId + i (static text keeps
// STATIC_TEXT) and stands at x + i * pitch.
struct ControlRow {
  int firstId;
  ControlKind kind;
  int count;
  int x, y, width, height;
  int pitch;

  constexpr DialogControl at(int i) const {
    return {firstId == STATIC_TEXT ? STATIC_TEXT : firstId + i,
            kind,
            "",
            "",
            x + i * pitch,
            y,
            width,
            height};
  }
};

// Converts dialog-template units to pixels: a horizontal unit is a quarter of the dialog font's
// average character width, a vertical unit an eighth of its height, so that a template's
// layout grows with its font and its texts fit their controls.
// Every dialog of the program lays out its controls from its template through this.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int x(int units) const { return units * avgCharWidth_ / 4; }
  int y(int units) const { return units * charHeight_ / 8; }
  QRect rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
  }
  QRect rect(const DialogControl& control) const {
    return rect(control.x, control.y, control.width, control.height);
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

// Makes one control of a table as a child of dialog at its place, with its text, id and name;
// what it does is the dialog's to wire.
QWidget* makeControl(QDialog& dialog, const DialogUnits& units, const DialogControl& control);

// Makes the controls of a table in its order; the map finds each by its id (static text aside).
using DialogControls = std::map<int, QWidget*>;
DialogControls makeControls(QDialog& dialog, const DialogUnits& units,
                            std::span<const DialogControl> table);

// The control with the given id, as the kind its table names.
template <typename Widget>
Widget* controlOf(const DialogControls& controls, int id) {
  return static_cast<Widget*>(controls.at(id));
}

// Makes OK accept the dialog and Cancel reject it.
void acceptOnOkRejectOnCancel(QDialog& dialog, QPushButton* ok, QPushButton* cancel);

// The OK (default, accepts) and Cancel (rejects) buttons of a dialog, placed at template
// positions given in dialog units.
struct OkCancelButtons {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancelButtons addOkCancelButtons(QDialog& dialog, const DialogUnits& units, QRect okUnits,
                                   QRect cancelUnits);

}  // namespace sonvel
