#include "edit/ValueDialog.h"

#include <algorithm>
#include <limits>

namespace sonvel {
namespace {

struct KindRow {
  const char* caption;
  int32_t minimum;
  int32_t maximum;
  int32_t start;        // ignored for Tempo and Beats, which open at the song's value
  int32_t labelOffset;  // subtracted from the position for the label
};

KindRow kindRow(ValueKind kind) {
  switch (kind) {
    case ValueKind::Tempo:
      return {"Tempo", 25, 200, 0, 0};
    case ValueKind::ModifyTranspose:
    case ValueKind::PasteTranspose:
      return {"Transpose", 0, 48, 24, 24};
    case ValueKind::ModifyVolume:
    case ValueKind::PasteVolume:
      return {"Volume", 0, 20, 10, 10};
    case ValueKind::Beats:
      return {"Beats", 3, 4, 0, 0};
    case ValueKind::Modulation:
      return {"Modulation", 0, 127, 0, 0};
    case ValueKind::Slide:
      return {"Slide Beats", 1, 32, 1, 0};
    case ValueKind::Pan:
      return {"Pan Left/Right", 0, 127, 64, 0};
  }
  return {"", 0, 0, 0, 0};
}

// time x factor rounded to the nearest ms, halves away from zero; saturates instead of
// overflowing a 32-bit time. The product is rounded to single precision, the precision the
// tempo change is defined in; a double could round some times to the neighbouring ms.
int32_t scaledTime(int32_t time, float factor) {
  // The product of a 31-bit time and a 24-bit mantissa is exact in long double, so it is
  // rounded to single precision once.
  const float x = static_cast<float>(static_cast<long double>(time) * factor);
  const float rounded = x < 0 ? x - 0.5f : x + 0.5f;
  if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

}  // namespace

ValueDialogSetup valueDialogSetup(ValueKind kind, const SongTiming& timing) {
  const KindRow row = kindRow(kind);
  ValueDialogSetup setup;
  setup.kind = kind;
  setup.caption = row.caption;
  setup.minimum = row.minimum;
  setup.maximum = row.maximum;
  setup.start = kind == ValueKind::Tempo   ? timing.msPerStep
                : kind == ValueKind::Beats ? timing.beatsPerMeasure
                                           : row.start;
  setup.startLabel = valueLabel(kind, setup.start);
  return setup;
}

std::string valueLabel(ValueKind kind, int32_t position) {
  return std::to_string(static_cast<int64_t>(position) - kindRow(kind).labelOffset);
}

std::optional<int32_t> scrolledPosition(const ValueDialogSetup& setup, int32_t position,
                                        ValueBarRequest request, int32_t thumb) {
  int32_t next = position;
  switch (request) {
    case ValueBarRequest::LineLeft:
      next = position > setup.minimum ? position - 1 : setup.minimum;
      break;
    case ValueBarRequest::LineRight:
      next = position < setup.maximum ? position + 1 : setup.minimum;
      break;
    case ValueBarRequest::ThumbPosition:
    case ValueBarRequest::ThumbTrack:
      next = thumb;
      break;
    default:
      return std::nullopt;
  }
  // A Tempo dialog may open outside its range (msPerStep from a file); once the bar moves,
  // the value is one the bar can show, so every OK action gets a value of its range.
  return std::clamp(next, setup.minimum, setup.maximum);
}

void changeTempo(EventStore& store, SongTiming& timing, int32_t newMsPerStep) {
  timing.msPerBeat = 8 * newMsPerStep;
  // A file can leave msPerStep at 0 (fewer than 8 ticks per quarter); there is nothing to
  // scale from then, so the times stay.
  const float factor =
      timing.msPerStep > 0
          ? static_cast<float>(static_cast<double>(newMsPerStep) / timing.msPerStep)
          : 1.0f;
  timing.msPerStep = newMsPerStep;
  for (TimedMessage& event : store.songEvents) event.time = scaledTime(event.time, factor);
}

void changeBeatsPerMeasure(SongTiming& timing, int32_t beats) {
  timing.beatsPerMeasure = beats;
  timing.stepsPerMeasure = 8 * beats;
}

}  // namespace sonvel
