// The X keyboard's auto-repeat, kept apart because the X headers define macros (KeyPress, None,
// Bool) that clash with Qt's names.

#include <QGuiApplication>

#include "ui/KeyFilter.h"

// Last: the X headers' macros must not reach the Qt headers above.
#include <X11/XKBlib.h>

namespace sonvel {

bool detectX11AutoRepeat() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->display() == nullptr) return false;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
  return supported == True;
}

}  // namespace sonvel
