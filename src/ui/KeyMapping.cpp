#include "ui/KeyMapping.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "midiio/VirtualKeys.h"

namespace sonvel {

namespace {

// The character keys of a US layout by XKB keycode, row by row from the digits down; 0 marks
// the keys between them (Backspace, Tab, Return, Ctrl, Shift), which go by their meaning.
constexpr uint32_t FIRST_KEYCODE = 10;  // the digit 1
constexpr uint8_t CHARACTER_KEYS[] = {
    // 10: digits 1-0, minus, equals, Backspace, Tab
    VK_1, VK_2, VK_3, VK_4, VK_5, VK_6, VK_7, VK_8, VK_9, VK_0, VK_MINUS, VK_EQUALS, 0, 0,
    // 24: Q W E R T Y U I O P [ ], Return, Control_L
    VK_Q, VK_W, VK_E, VK_R, VK_T, VK_Y, VK_U, VK_I, VK_O, VK_P, VK_BRACKET_LEFT, VK_BRACKET_RIGHT,
    0, 0,
    // 38: A S D F G H J K L ; ' `, Shift_L, backslash
    VK_A, VK_S, VK_D, VK_F, VK_G, VK_H, VK_J, VK_K, VK_L, VK_SEMICOLON, VK_QUOTE, VK_BACKQUOTE, 0,
    VK_BACKSLASH,
    // 52: Z X C V B N M , . /
    VK_Z, VK_X, VK_C, VK_V, VK_B, VK_N, VK_M, VK_COMMA, VK_PERIOD, VK_SLASH};

bool usesXkbKeycodes() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

int virtualKeyOfKeycode(uint32_t keycode) {
  if (keycode < FIRST_KEYCODE || keycode >= FIRST_KEYCODE + sizeof(CHARACTER_KEYS)) return 0;
  return CHARACTER_KEYS[keycode - FIRST_KEYCODE];
}

int virtualKeyOfQtKey(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return (keypad ? VK_NUMPAD_0 : VK_0) + (qtKey - Qt::Key_0);
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return VK_A + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    // Navigation and modifiers.
    case Qt::Key_Backspace:
      return VK_BACKSPACE;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_ALT;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PAGE_UP;
    case Qt::Key_PageDown:
      return VK_PAGE_DOWN;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    // Punctuation, plain and shifted as a US layout places them.
    case Qt::Key_ParenRight:
      return VK_0;
    case Qt::Key_Exclam:
      return VK_1;
    case Qt::Key_At:
      return VK_2;
    case Qt::Key_NumberSign:
      return VK_3;
    case Qt::Key_Dollar:
      return VK_4;
    case Qt::Key_Percent:
      return VK_5;
    case Qt::Key_AsciiCircum:
      return VK_6;
    case Qt::Key_Ampersand:
      return VK_7;
    case Qt::Key_Asterisk:
      return keypad ? VK_MULTIPLY : VK_8;
    case Qt::Key_ParenLeft:
      return VK_9;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return VK_SEMICOLON;
    case Qt::Key_Equal:
      return VK_EQUALS;
    case Qt::Key_Plus:
      return keypad ? VK_ADD : VK_EQUALS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return VK_COMMA;
    case Qt::Key_Minus:
      return keypad ? VK_SUBTRACT : VK_MINUS;
    case Qt::Key_Underscore:
      return VK_MINUS;
    case Qt::Key_Period:
      return keypad ? VK_DECIMAL : VK_PERIOD;
    case Qt::Key_Greater:
      return VK_PERIOD;
    case Qt::Key_Slash:
      return keypad ? VK_DIVIDE : VK_SLASH;
    case Qt::Key_Question:
      return VK_SLASH;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return VK_BACKQUOTE;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return VK_BRACKET_LEFT;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return VK_BACKSLASH;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return VK_BRACKET_RIGHT;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return VK_QUOTE;
    default:
      return 0;
  }
}

int virtualKeyOf(const QKeyEvent& event) {
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (!keypad && event.nativeScanCode() != 0 && usesXkbKeycodes()) {
    if (const int vk = virtualKeyOfKeycode(event.nativeScanCode())) return vk;
  }
  return virtualKeyOfQtKey(event.key(), keypad);
}

}  // namespace sonvel
