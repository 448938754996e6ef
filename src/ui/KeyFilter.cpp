#include "ui/KeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "app/KeyHandling.h"
#include "ui/KeyMapping.h"

namespace sonvel {

KeyFilter::KeyFilter(AppState& app, UserInterface& ui, QWidget& mainWindow)
    : QObject(&mainWindow), app_(app), ui_(ui), mainWindow_(mainWindow) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == mainWindow_.windowHandle()) {
    flushRelease();
    releaseAllKeys(app_, held_, clockNow());
    return false;
  }
  const bool press = event->type() == QEvent::KeyPress;
  if (!press && event->type() != QEvent::KeyRelease) return false;
  // A key passes the filter once for its window, then for the widgets; only the first counts.
  auto* window = qobject_cast<QWindow*>(watched);
  if (window == nullptr) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->isAutoRepeat()) return false;

  const Qt::KeyboardModifiers modifiers = key->modifiers();
  KeyStroke stroke;
  stroke.virtualKey = virtualKeyOf(*key);
  stroke.shift = modifiers.testFlag(Qt::ShiftModifier);
  stroke.ctrl = modifiers.testFlag(Qt::ControlModifier);
  stroke.clockMs = clockNow();
  if (stroke.virtualKey == 0) return false;

  if (!press) {
    holdRelease(stroke);
    return false;
  }
  if (pendingRelease_ && pendingRelease_->virtualKey == stroke.virtualKey) {
    pendingRelease_.reset();  // an auto-repeat: the key never went up
    return false;
  }
  flushRelease();
  const bool mainWindowKey = window == mainWindow_.windowHandle() &&
                             QApplication::activeModalWidget() == nullptr &&
                             QApplication::activePopupWidget() == nullptr;
  if (mainWindowKey && !modifiers.testFlag(Qt::AltModifier)) keyPressed(app_, ui_, held_, stroke);
  return false;
}

void KeyFilter::holdRelease(const KeyStroke& stroke) {
  flushRelease();
  pendingRelease_ = stroke;
  // A queued call runs after the window system's events already read, among them the press
  // that an auto-repeat sends right after its release.
  QMetaObject::invokeMethod(
      this, [this] { flushRelease(); }, Qt::QueuedConnection);
}

void KeyFilter::flushRelease() {
  if (!pendingRelease_) return;
  const KeyStroke stroke = *pendingRelease_;
  pendingRelease_.reset();
  keyReleased(app_, held_, stroke);
}

uint32_t KeyFilter::clockNow() const {
  return app_.engine.clock ? app_.engine.clock->nowMs() : 0;
}

void installKeyHandling(AppState& app, UserInterface& ui, QWidget& mainWindow) {
  initKeyboardTable(app.transport);
  detectX11AutoRepeat();
  qApp->installEventFilter(new KeyFilter(app, ui, mainWindow));
}

}  // namespace sonvel
