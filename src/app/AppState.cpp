#include "app/AppState.h"

namespace sonvel {

AppState::AppState(int32_t capacity) : store(capacity) {}

}  // namespace sonvel
