#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include "midiio/MidiPorts.h"

namespace sonvel {

// Hands a task to the UI thread as a queued call: it runs from the event loop, never inside a
// paint. Any thread.
class QtUiThreadPost : public UiThreadPost {
 public:
  void post(std::function<void()> task) override {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
  }
};

}  // namespace sonvel
