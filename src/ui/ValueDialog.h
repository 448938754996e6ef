#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "edit/ValueDialog.h"

class QLabel;
class QScrollBar;

namespace sonvel {

// The value dialog: a caption, a horizontal bar over the kind's range and a label with the
// value as the kind shows it. How each scroll request moves the bar is the editing layer's
// rule (scrolledPosition); this widget only turns the bar's actions into those requests. The
// arrow keys and the wheel act as the bar's arrows, Home and End jump to the two ends, whichever
// widget of the dialog has the focus.
class ValueDialog : public QDialog {
  Q_OBJECT

 public:
  ValueDialog(const ValueDialogSetup& setup, QWidget* owner);

  // The value OK confirms: the start until the bar is moved, then the bar's position.
  int32_t value() const { return value_; }
  QScrollBar* bar() const { return bar_; }
  QLabel* caption() const { return caption_; }
  QLabel* label() const { return label_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyRequest(int action);
  // Moves the bar by the rule; false when the request leaves it alone.
  bool scrollTo(ValueBarRequest request, int32_t thumb);

  ValueDialogSetup setup_;
  int32_t value_;
  QLabel* caption_;
  QScrollBar* bar_;
  QLabel* label_;
};

// Runs the value dialog modally over owner: the value confirmed with OK, or nothing on Cancel.
std::optional<int32_t> runValueDialog(QWidget* owner, const ValueDialogSetup& setup);

}  // namespace sonvel
