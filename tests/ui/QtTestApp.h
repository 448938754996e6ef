#pragma once

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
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
  // Never destroyed: at exit Qt's own globals (font cache, input devices) are gone before a
  // static application would be, and its destructor would crash the finished test program.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Drives the next modal dialog, once it is up, with what the user does in it.
inline void whenModalOpens(std::function<void(QWidget*)> drive) {
  QTimer::singleShot(0, [drive = std::move(drive)] { drive(QApplication::activeModalWidget()); });
}

// Where a part of a scroll bar (an arrow, a page area, the thumb) is, in the bar's coordinates.
inline QRect scrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.upsideDown = bar->invertedAppearance();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

}  // namespace sonvel::test
