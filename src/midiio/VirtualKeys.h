#pragma once

// The virtual-key codes: a key's code by its place on a US layout, whatever the layout prints
// on it, so that the keyboard piano and the editing keys sit on the same keys everywhere. The
// window maps each key event to one of these (KeyMapping); the key handling, the keyboard
// instrument and their tests use the names. A code indexes the key tables of TransportState.

namespace sonvel {

inline constexpr int VIRTUAL_KEY_COUNT = 256;  // codes 0-255; 0 is no key

// Editing keys and modifiers.
inline constexpr int VK_BACKSPACE = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_ALT = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PAGE_UP = 0x21;
inline constexpr int VK_PAGE_DOWN = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;

// The digit and letter keys have the ASCII codes of their digits and capitals.
inline constexpr int VK_0 = '0';
inline constexpr int VK_1 = '1';
inline constexpr int VK_2 = '2';
inline constexpr int VK_3 = '3';
inline constexpr int VK_4 = '4';
inline constexpr int VK_5 = '5';
inline constexpr int VK_6 = '6';
inline constexpr int VK_7 = '7';
inline constexpr int VK_8 = '8';
inline constexpr int VK_9 = '9';
inline constexpr int VK_A = 'A';
inline constexpr int VK_B = 'B';
inline constexpr int VK_C = 'C';
inline constexpr int VK_D = 'D';
inline constexpr int VK_E = 'E';
inline constexpr int VK_F = 'F';
inline constexpr int VK_G = 'G';
inline constexpr int VK_H = 'H';
inline constexpr int VK_I = 'I';
inline constexpr int VK_J = 'J';
inline constexpr int VK_K = 'K';
inline constexpr int VK_L = 'L';
inline constexpr int VK_M = 'M';
inline constexpr int VK_N = 'N';
inline constexpr int VK_O = 'O';
inline constexpr int VK_P = 'P';
inline constexpr int VK_Q = 'Q';
inline constexpr int VK_R = 'R';
inline constexpr int VK_S = 'S';
inline constexpr int VK_T = 'T';
inline constexpr int VK_U = 'U';
inline constexpr int VK_V = 'V';
inline constexpr int VK_W = 'W';
inline constexpr int VK_X = 'X';
inline constexpr int VK_Y = 'Y';
inline constexpr int VK_Z = 'Z';

// The numeric keypad: its digits from VK_NUMPAD_0 up, then its operators; the function keys
// from VK_F1 up.
inline constexpr int VK_NUMPAD_0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;

// Punctuation by its key on a US layout (each key's unshifted character).
inline constexpr int VK_SEMICOLON = 0xBA;
inline constexpr int VK_EQUALS = 0xBB;
inline constexpr int VK_COMMA = 0xBC;
inline constexpr int VK_MINUS = 0xBD;
inline constexpr int VK_PERIOD = 0xBE;
inline constexpr int VK_SLASH = 0xBF;
inline constexpr int VK_BACKQUOTE = 0xC0;
inline constexpr int VK_BRACKET_LEFT = 0xDB;
inline constexpr int VK_BACKSLASH = 0xDC;
inline constexpr int VK_BRACKET_RIGHT = 0xDD;
inline constexpr int VK_QUOTE = 0xDE;

}  // namespace sonvel
