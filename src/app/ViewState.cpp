#include "app/ViewState.h"

namespace sonvel {

int32_t rowOfTime(const ViewState& view, const SongTiming& timing, int32_t time) {
  const int32_t rowsPerStep = view.zoomed ? 4 : 1;
  return VIEW_TOP + rowsPerStep * (time / timing.msPerStep - view.scrollStep);
}

int32_t timeAtRow(const ViewState& view, const SongTiming& timing, int32_t y) {
  int32_t r = y - VIEW_TOP;
  if (view.zoomed) r /= 4;
  int32_t step = r + view.scrollStep;
  if (!view.zoomed) step = timing.stepsPerMeasure * (step / timing.stepsPerMeasure);
  return step * timing.msPerStep;
}

}  // namespace sonvel
