#pragma once

#include <cstdint>

namespace sonvel {

// The pitch axis of the note view: key k spans units 7k to 7k + 6, so its 128 keys span 0-895.
inline constexpr int KEY_WIDTH = 7;                       // pitch-axis units per key
inline constexpr int PITCH_AXIS_WIDTH = 128 * KEY_WIDTH;  // units of all 128 keys

// The selection rectangle of the note view and the channel it applies to. The ends are kept as
// the mouse left them and never reordered: a reversed range selects nothing.
struct Selection {
  int32_t selectionStart = 0;  // ms, inclusive; also the cursor of Paste, the inserts and Play
  int32_t selectionEnd = 0;    // ms, exclusive
  int32_t selectionLeft = 0;   // pitch-axis units (KEY_WIDTH per key) where the drag began
  int32_t selectionRight = 0;  // pitch-axis units of the last drag move
  int16_t currentChannel = 9;  // 0-15; the drum channel at start

  // The key at the selection's left edge, used by the note inserts: the nearest key start.
  int32_t leftKey() const { return (selectionLeft + KEY_WIDTH / 2) / KEY_WIDTH; }
};

}  // namespace sonvel
