/*
 * Creates a fresh AppState whose drum bank gets its start-up values from the state's timing.
 */
#include "cli/Commands.h"
#include "drums/DrumBank.h"

namespace sonvel::cli {

std::unique_ptr<AppState> makeStartUpState() {
  auto state = std::make_unique<AppState>();
  initDrumBank(state->drumBank, state->timing);
  return state;
}

}  // namespace sonvel::cli
