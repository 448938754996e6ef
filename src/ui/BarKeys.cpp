/*
 * Turns wheel turns and unmodified navigation keys into scroll-bar requests, and installs one
 * event filter on a dialog and on the child widgets it holds at that moment, so the filter sees
 * those events before the focused widget does.
 */
#include "ui/BarKeys.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace sonvel {

std::optional<BarKey> barKeyOf(const QEvent& event) {
  if (event.type() == QEvent::Wheel) {
    // Only the vertical wheel delta counts: a positive delta (wheel turned away from the user)
    // gives LineBack, a negative one LineForward, and a purely horizontal turn gives nothing.
    const int delta = static_cast<const QWheelEvent&>(event).angleDelta().y();
    if (delta == 0) return std::nullopt;
    return delta > 0 ? BarKey::LineBack : BarKey::LineForward;
  }
  if (event.type() != QEvent::KeyPress) return std::nullopt;
  const auto& key = static_cast<const QKeyEvent&>(event);
  // With Ctrl or Alt held the key is left to other handlers; Shift is not checked, so Shift+Home
  // still means Minimum.
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
  switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      return BarKey::LineBack;
    case Qt::Key_Right:
    case Qt::Key_Down:
      return BarKey::LineForward;
    case Qt::Key_Home:
      return BarKey::Minimum;
    case Qt::Key_End:
      return BarKey::Maximum;
    default:
      return std::nullopt;
  }
}

void routeKeysThrough(QWidget& dialog, QObject* filter) {
  dialog.installEventFilter(filter);
  // findChildren searches recursively by default, so nested widgets get the filter too; widgets
  // created after this call do not.
  for (QWidget* child : dialog.findChildren<QWidget*>()) child->installEventFilter(filter);
}

}  // namespace sonvel
