#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

#include "app/KeyHandling.h"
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
// (menu mnemonics). A held key acts once: where X repeats a key as a release followed at once
// by a press, the release waits until the events already queued are handled and the pair is
// dropped when that press comes. When the main window loses the keyboard, every held key is let
// go. The events go on to their widgets unchanged. UI thread only.
class KeyFilter : public QObject {
  Q_OBJECT

 public:
  KeyFilter(AppState& app, UserInterface& ui, QWidget& mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  uint32_t clockNow() const;
  // The release waiting to see whether a press of its key follows at once.
  void holdRelease(const KeyStroke& stroke);
  void flushRelease();

  AppState& app_;
  UserInterface& ui_;
  QWidget& mainWindow_;
  HeldKeyNotes held_;
  std::optional<KeyStroke> pendingRelease_;
};

// Turns on the X keyboard's detectable auto-repeat for the application's X connection, so that a
// held key sends presses and one release rather than a release and a press per repeat. False
// without an X display or where the server does not support it.
bool detectX11AutoRepeat();

// Start-up, right after the main window exists: fills the keyboard's note table, turns on the
// X keyboard's detectable auto-repeat and installs the key filter on the application, for the
// life of the window.
void installKeyHandling(AppState& app, UserInterface& ui, QWidget& mainWindow);

}  // namespace sonvel
