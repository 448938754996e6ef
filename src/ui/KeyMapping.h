#pragma once

#include <cstdint>

class QKeyEvent;

namespace sonvel {

// The virtual-key code of a key event: the code the key at the same place has on a US layout
// (Z is VK_Z of midiio/VirtualKeys.h wherever the keyboard's language puts another letter there),
// so the piano sits on the same keys whatever the layout. Letters, digits and punctuation go by the
// key's place (the XKB keycode of X11 and Wayland); where the platform gives no keycode, and for
// every other key (arrows, Home, Insert, Delete, page keys, Shift, Ctrl), by the key's meaning. 0
// for a key the program does not know.
int virtualKeyOf(const QKeyEvent& event);

// The parts of the mapping. keycode is an XKB keycode (the evdev code + 8); qtKey a Qt::Key,
// keypad whether it came from the numeric keypad.
int virtualKeyOfKeycode(uint32_t keycode);
int virtualKeyOfQtKey(int qtKey, bool keypad);

}  // namespace sonvel
