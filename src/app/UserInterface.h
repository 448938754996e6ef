#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandIds.h"
#include "midiio/AudioRenderer.h"
#include "model/Messages.h"

namespace sonvel {

struct ValueDialogSetup;  // src/edit/ValueDialog.h: kind, caption, range, start, labels
struct InputDeviceEntry;  // src/midiio: one entry of the Select Input Device list
class DrumEditSession;    // src/app/DrumEditor.h: the Drum Edit dialog's state and actions

// A common open or save dialog, as the command asks for it.
struct FileDialogRequest {
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // (label, pattern), first selected
  std::string defaultExtension;
  std::string lastPath;  // the command's remembered path, empty at start
  bool save = false;
};

// The file and sound an audio export was asked for.
struct AudioExportChoice {
  std::string path;
  AudioFormat format;  // its type as the dialog's chosen filter says
};

// Work that reports how far it is and stops when its progress callback returns false.
using ProgressWork = std::function<RenderOutcome(const RenderProgress& progress)>;

// The answer to "Save changes to NAME?".
enum class SaveChangesAnswer { Save, Discard, Cancel };

// What the core needs from the person at the screen. The Qt layer implements it with real
// widgets, sonvel-cli with a script, tests with recorded answers. UI thread only.
class UserInterface : public MessageSink {
 public:
  // A Yes/No question; true for Yes. Only Yes or No answers it: Escape and the close box do
  // nothing, so a reflex never throws away what the question guards.
  virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
  // "Save changes to NAME?" with Save, Discard and Cancel; Escape and closing it are Cancel.
  virtual SaveChangesAnswer askSaveChanges(const std::string& songName) = 0;
  // The chosen path, or nothing when cancelled.
  virtual std::optional<std::string> choosePath(const FileDialogRequest& request) = 0;

  // The Export Audio save dialog, which also offers the sample rate and sample size. By default
  // the common save dialog, the format of the filter or extension chosen and the rest default.
  virtual std::optional<AudioExportChoice> chooseAudioExport(const FileDialogRequest& request);
  // Runs long work while showing how far it is, with a way to cancel it (the work's progress
  // callback then returns false). By default the work runs with nothing shown.
  virtual RenderOutcome runWithProgress(const std::string& title, const ProgressWork& work);

  // The value dialog: the scrollbar position confirmed with OK, or nothing on Cancel.
  virtual std::optional<int32_t> askValue(const ValueDialogSetup& setup) = 0;
  // The Volume Pattern dialog over the 32 slider positions (1-127); true on OK.
  virtual bool askStepPattern(std::array<uint8_t, 32>& stepPattern) = 0;
  // The text dialog ("Edit Track Name" or "Edit Lyric"): the text confirmed with OK.
  virtual std::optional<std::string> editText(const std::string& title,
                                              const std::string& current) = 0;
  // The Select Input Device dialog: the tag of the entry chosen with OK.
  virtual std::optional<int16_t> chooseInputDevice(const std::vector<InputDeviceEntry>& entries,
                                                   int16_t current) = 0;
  // The Select Output dialog over the output names: the index chosen with OK, or nothing.
  // current is the index of the open output, -1 for none.
  virtual std::optional<int> chooseOutputDevice(const std::vector<std::string>& names,
                                                int current) = 0;
  // A short line in the free part of the toolbar row (empty clears it); not a message box.
  virtual void showStatus(const std::string& text) = 0;
  // The Drum Edit dialog, modal over the session until OK, Cancel or Escape closes it.
  virtual void runDrumEditDialog(DrumEditSession& session) = 0;
  // The About box; eventCount fills its song information line.
  virtual void showAbout(int32_t eventCount) = 0;
  // Open the help document with the desktop's default handler; failures are silent.
  virtual void openHelp() = 0;
  // Exit: close the main window, which runs the shut-down.
  virtual void closeMainWindow() = 0;

  // Invalidate the note view so that the next paint redraws it; repaintWindow the whole window.
  virtual void repaintView() = 0;
  virtual void repaintWindow() = 0;
  // Refill the channel picker with the 16 track names and show the current channel.
  virtual void refreshChannelPicker() = 0;
  // Show the current channel's program in the instrument picker.
  virtual void refreshInstrumentPicker() = 0;
  // Set the check mark of a menu item to the value of its flag.
  virtual void setMenuCheck(CommandId commandId, bool checked) = 0;
  // Give the keyboard focus back to the main window.
  virtual void focusMainWindow() = 0;
  // The main window's title.
  virtual void showTitle(const std::string& title) = 0;
};

}  // namespace sonvel
