#pragma once

// Where the user's actions meet the undo history: each action that can change the song ends
// with closeUndoStep, so Undo goes back one action at a time.

#include "app/AppState.h"
#include "model/UndoHistory.h"

namespace sonvel {

class UserInterface;

// The song of app, as the undo history keeps and restores it.
SongParts songParts(AppState& app);

// New, Open and start-up: the song as it now is starts a fresh history. It is copied only
// when the first action begins (beginUndoStep), so opening a song costs no copy of it.
void startFreshHistory(AppState& app);

// Before an action outside the command dispatch changes the song (an editing key, a kept
// recording, a velocity drag): the fresh history takes the song as it is.
void beginUndoStep(AppState& app);

// Ends a user action (a command, an editing key, a kept recording, a velocity drag): when the
// song changed since the last step, the change becomes one step.
void closeUndoStep(AppState& app);

// Edit > Undo and Edit > Redo: the song one step back or forward; the selection is rebuilt
// from its rectangle, since the restored song has other events at the selected positions.
void undoStep(AppState& app, UserInterface& ui);
void redoStep(AppState& app, UserInterface& ui);

}  // namespace sonvel
