#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/EventStore.h"
#include "model/SongTiming.h"

namespace sonvel {

// The commands that ask for one integer through the value dialog.
enum class ValueKind {
  Tempo,
  ModifyTranspose,
  PasteTranspose,
  ModifyVolume,
  PasteVolume,
  Beats,
  Modulation,
  Slide,
  Pan,
};

// What the value dialog shows when it opens. The title is the same for every kind; the caption
// and the label tell them apart.
struct ValueDialogSetup {
  ValueKind kind = ValueKind::Tempo;
  std::string title = "Paste Special";
  std::string caption;
  int32_t minimum = 0;
  int32_t maximum = 0;
  // The position the bar opens at and the value OK returns when the bar is not touched. For
  // Tempo it is msPerStep, which a file may have set outside the range; it passes unchanged.
  int32_t start = 0;
  std::string startLabel;  // the label text at opening
};

ValueDialogSetup valueDialogSetup(ValueKind kind, const SongTiming& timing);

// The label text for a bar position: position - 24 for the transpose kinds, position - 10 for
// the volume kinds, the position itself for the others.
std::string valueLabel(ValueKind kind, int32_t position);

// The request codes of a horizontal scroll message from the value bar.
enum class ValueBarRequest {
  LineLeft,
  LineRight,
  PageLeft,
  PageRight,
  ThumbPosition,
  ThumbTrack,
  ToLeft,
  ToRight,
  EndScroll,
};

// The bar position after a scroll request, or nothing when the request leaves it alone (page
// steps, the ends, end of scroll). A line step left stops at the minimum; a line step right at
// the maximum wraps to the minimum. thumb is the position carried by thumb requests. The result
// always lies within the range, even when the dialog opened outside it.
std::optional<int32_t> scrolledPosition(const ValueDialogSetup& setup, int32_t position,
                                        ValueBarRequest request, int32_t thumb);

// The Tempo command's change of the grid: msPerStep = newMsPerStep,
// msPerBeat = 8 x newMsPerStep, and every event time scaled by new / old msPerStep, rounded to
// the nearest ms with halves away from zero (1001 -> 501 when halving). Lyrics keep their
// times; the order of events is kept. The drum patterns' step times are the caller's to set.
void changeTempo(EventStore& store, SongTiming& timing, int32_t newMsPerStep);

// Beats Per Measure: beatsPerMeasure = beats, stepsPerMeasure = 8 x beats; no event moves.
void changeBeatsPerMeasure(SongTiming& timing, int32_t beats);

}  // namespace sonvel
