#pragma once

// The Delete submenu and the measure operations. All keep songEvents in time order; a
// reversed range counts as empty. A deletion keeps the selected notes it does not remove
// selected (so one that removes nothing leaves selectedNotes as it was); Insert > Measure
// rebuilds selectedNotes from the rectangle.
// None changes the selection range, the clipboard, the text lists or the channel programs.
// UI thread only.

#include <cstdint>

#include "model/EventStore.h"
#include "model/Selection.h"

namespace sonvel {

// Delete > Control Changes (0xB0), Patch Changes (0xB0 and 0xC0), Pitch Wheel (0xE0), Pressure
// Info (0xA0 and then 0xD0): drops the events of that kind on currentChannel with selectionStart <=
// time < selectionEnd.
void deleteKindInRange(EventStore& store, const Selection& selection, uint32_t kind);

// Delete > Whole Channel: every event of currentChannel, at any time.
void deleteCurrentChannel(EventStore& store, const Selection& selection);

// Delete > Measure: drops every event of every channel in the range and moves the later ones
// earlier by its length.
void deleteTimeRange(EventStore& store, const Selection& selection);

// Insert > Measure: moves every event at or after selectionStart later by the range's length.
void insertTimeGap(EventStore& store, const Selection& selection);

}  // namespace sonvel
