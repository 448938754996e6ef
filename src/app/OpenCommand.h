#pragma once

#include <string>

#include "app/AppState.h"
#include "app/UserInterface.h"
#include "midifile/MidiFileReader.h"

namespace sonvel {

// The open-file dialog of File > Open: title "Open Midi File", a filter of every MIDI kind
// first, then MIDI and karaoke files alone, default extension ".mid", starting from the
// remembered path.
FileDialogRequest openFileRequest(const std::string& lastOpenPath);

// Opens a song as File > Open does once a path is chosen: empties the song, reads the file and
// merges its last track (the only track of a format 0 file). A refused file leaves the song
// empty. The caller refreshes the selection, the pickers and the view.
ReadStatus openSong(AppState& state, MessageSink& messages, const std::string& path);

// Opens a chosen path as File > Open does: remembers it, opens it and notes whether the file
// was read. A file that was read becomes the song's file; one that read nothing leaves an empty
// song without a file (so Save can never write that empty song over the previous file). A file
// that cannot be opened at all (gone since it was listed or dropped, a folder, unreadable) is
// reported and changes nothing: an empty song in its place would read as a successful Open.
// Unsaved changes must be settled first (settleUnsavedChanges).
void openChosenPath(AppState& state, UserInterface& ui, const std::string& path);

// The message for a chosen file that cannot be opened, naming the file.
UserMessage notOpenedMessage(const std::string& path);

// File > Open: settles unsaved changes, then asks for a path from the remembered one (or takes
// shell.chosenOpenPath, when set, without asking) and, if one is chosen, opens it
// (openChosenPath). What follows whether or not a file was chosen
// (selection rebuild, picker refresh, repaint) is the dispatcher's.
void openCommand(AppState& state, UserInterface& ui);

}  // namespace sonvel
