#pragma once

#include <span>
#include <string_view>

#include "app/CommandIds.h"

namespace sonvel {

// The standard shortcut keys of the main window's commands, shown beside their menu items and
// working whichever input is chosen. None of them takes a key from the computer-keyboard
// instrument: a note key with Ctrl plays no note, and Space and Delete play none.
struct Shortcut {
  CommandId id;
  std::string_view keys;  // "Ctrl+Shift+Z", as a key sequence's portable text
  // Changes the song: ignored during a recording, which it would otherwise cut short (Ctrl+Z
  // would undo the take).
  bool changesSong;
};

// Every shortcut; a command may have more than one, the first one is shown in the menu. Space
// on Play is Play/Stop: it stops a running playback or recording.
std::span<const Shortcut> shortcuts();

}  // namespace sonvel
