#pragma once

#include <QObject>
#include <cstdint>

#include "midiio/KeyboardInstrument.h"

class QWidget;

namespace sonvel {

struct AppState;
class UserInterface;

// Sees every key press and release of the application first and hands it, as a virtual-key
// code stamped with the player's clock, to the key handling of the core. Each key is taken once,
// where it reaches a window. Presses count only in the main window while no dialog, menu or
// popup is open (those have their own keys); releases count everywhere, so a key held while a
// dialog opened still ends its note. Auto-repeats are dropped, and so are presses with Alt held
// (menu mnemonics). When the main window loses the keyboard, every held key is let go. The
// events go on to their widgets unchanged. UI thread only.
class KeyFilter : public QObject {
  Q_OBJECT

 public:
  KeyFilter(AppState& app, UserInterface& ui, QWidget& mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  uint32_t clockNow() const;

  AppState& app_;
  UserInterface& ui_;
  QWidget& mainWindow_;
  HeldKeyNotes held_;
};

// Start-up, right after the main window exists: fills the keyboard's note table and installs
// the key filter on the application, for the life of the window.
void installKeyHandling(AppState& app, UserInterface& ui, QWidget& mainWindow);

}  // namespace sonvel
