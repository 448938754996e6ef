#pragma once

#include <string>

#include "app/AppState.h"
#include "app/UserInterface.h"

namespace sonvel {

inline constexpr size_t MAX_RECENT_FILES = 8;

// Puts path at the top of File > Open Recent, once, keeping the eight newest.
void rememberRecentFile(ShellState& shell, const std::string& path);

// Opens a path chosen outside the Open dialog (the command line, a file dropped on the window)
// exactly as File > Open does once its dialog gave that path: through the command dispatch, so
// playback stops and unsaved changes are settled first, and the path joins Open Recent.
void openChosenFile(AppState& app, UserInterface& ui, const std::string& path);

}  // namespace sonvel
