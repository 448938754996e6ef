#pragma once

#include <string>

#include "app/AppState.h"
#include "app/UserInterface.h"

namespace sonvel {

inline constexpr size_t MAX_RECENT_FILES = 8;

// Puts path at the top of File > Open Recent, once, keeping the eight newest, and remembers the
// list in the settings so that the next run offers it too.
void rememberRecentFile(ShellState& shell, const std::string& path);

// Takes File > Open Recent from the settings (at start; the eight newest at most).
void loadRecentFiles(ShellState& shell);

// Opens a path chosen outside the Open dialog (the command line, a file dropped on the window)
// exactly as File > Open does once its dialog gave that path: through the command dispatch, so
// playback stops and unsaved changes are settled first, and the path joins Open Recent.
void openChosenFile(AppState& app, UserInterface& ui, const std::string& path);

}  // namespace sonvel
