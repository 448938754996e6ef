#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace sonvel::test {

// The one QApplication of a widget test program, made on first use on the offscreen platform
// unless the environment chose another.
inline QApplication& qtTestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "sonvel-ui-tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Drives the next modal dialog, once it is up, with what the user does in it.
inline void whenModalOpens(std::function<void(QWidget*)> drive) {
  QTimer::singleShot(0, [drive = std::move(drive)] { drive(QApplication::activeModalWidget()); });
}

}  // namespace sonvel::test
