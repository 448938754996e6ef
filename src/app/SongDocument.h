#pragma once

// The song as a document: the file it belongs to, whether it changed since it was last opened,
// started or saved, File > Save, the "Save changes" question that guards New, Open and Exit,
// and the window title that shows both. UI thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace sonvel {

struct AppState;
class UserInterface;

struct DocumentState {
  // The file of the song: set only by a successful read or save, empty for a new song.
  std::string currentPath;
  // Fingerprints of the song (see songFingerprint): as last opened, started or saved, and now.
  uint64_t savedFingerprint = 0;
  uint64_t fingerprint = 0;
  // Files this run has written or already kept the original of: Save overwrites them freely.
  std::set<std::string> ownFiles;
  // Run when the song no longer needs its recovery copy: a successful save or a Discard.
  std::function<void()> onSongSettled;
};

// A 64-bit fingerprint of everything Save as writes or the session keeps of the song: the
// events, the track names and lyrics, the timing values, the channel programs and the drum bank.
// Equal songs give equal fingerprints; any changed byte gives another one.
uint64_t songFingerprint(const AppState& app);

// Whether the song differs from what was last opened, started or saved.
bool songChanged(const DocumentState& document);

// The window title: "NAME* - Sonvel" with the mark while changed, "Sonvel" alone before any
// file, "Untitled* - Sonvel" for a changed song without a file.
std::string windowTitle(const DocumentState& document);

// Start-up: the song as it is now is the unchanged state of `path` (empty: no file).
void beginDocument(AppState& app, const std::string& path);

// The song now is the saved state of `path` (empty: no file): a successful Open, a New, a save.
// Its recovery copy is no longer needed.
void markSongSaved(AppState& app, UserInterface& ui, const std::string& path);

// Recomputes the fingerprint after anything that may have edited the song and shows the title.
void refreshSongStatus(AppState& app, UserInterface& ui);

// Before New, Open or Exit: when the song changed, asks "Save changes to NAME?". Save saves it
// (as File > Save does); Discard drops the changes. True when the caller may go on; false on
// Cancel or when the save failed or was cancelled, and then nothing has changed.
bool settleUnsavedChanges(AppState& app, UserInterface& ui);

// File > Save: writes the song to its file as Save as would, or runs Save as when there is
// none. The first time it overwrites a file this run did not write, the original is kept
// beside it as NAME~. Returns whether the song was saved.
bool saveCommand(AppState& app, UserInterface& ui);

// File > Save as with the document's bookkeeping: the written file becomes the current one.
bool saveAsDocument(AppState& app, UserInterface& ui);

}  // namespace sonvel
