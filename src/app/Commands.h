#pragma once

#include <cstdint>
#include <string>

#include "app/CommandIds.h"

namespace sonvel {

struct AppState;
class UserInterface;

// Every menu choice, toolbar button and picker notification of the main window. Stops playback
// first (every command does, picker notifications included), then runs the command's row and
// requests the row's repaint. Ids without a row do nothing more. notification is the code a
// child control sends (PICKER_SELECTION_CHANGED for a picker); selectedIndex is the picker's
// selected entry at that moment, -1 for none, and is read only for the two pickers.
// UI thread only.
void dispatchCommand(AppState& app, UserInterface& ui, CommandId id, int notification,
                     int32_t selectedIndex = -1);

// Whether the id has a row in the command table (the two pickers are not commands).
bool hasCommandRow(CommandId id);

// The largest event count the About box quotes.
inline constexpr int32_t ABOUT_MAX_COMMANDS = 524288;

// The About box's song information line: "Total # of Commands: <count> Max 524288".
std::string aboutSongInfo(int32_t eventCount);

}  // namespace sonvel
