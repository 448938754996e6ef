/*
 * Builds start-up state: drum bank defaults, a fresh history, an unnamed document.
 */
#include "app/AppState.h"

#include "app/UndoSteps.h"

namespace sonvel {

AppState::AppState(int32_t capacity) : store(capacity) {
  initDrumBank(drumBank, timing);
  startFreshHistory(*this);
  beginDocument(*this, "");
}

}  // namespace sonvel
