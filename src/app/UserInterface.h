#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Messages.h"

namespace sonvel {

// A common open or save dialog, as the command asks for it.
struct FileDialogRequest {
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // (label, pattern), first selected
  std::string defaultExtension;
  std::string lastPath;  // the command's remembered path, empty at start
  bool save = false;
};

// What the core needs from the person at the screen. The Qt layer implements it with real
// widgets, sonvel-cli with a script, tests with recorded answers. UI thread only.
class UserInterface : public MessageSink {
 public:
  // A Yes/No question; true for Yes.
  virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
  // The chosen path, or nothing when cancelled.
  virtual std::optional<std::string> choosePath(const FileDialogRequest& request) = 0;

  // Invalidate the note view so that the next paint redraws it (or the whole window).
  virtual void repaintView() = 0;
  virtual void repaintWindow() { repaintView(); }
  // Refill the channel picker with the 16 track names and show the current channel.
  virtual void refreshChannelPicker() = 0;
  // Show the current channel's program in the instrument picker.
  virtual void refreshInstrumentPicker() {}
  // Set the check mark of a menu item to the value of its flag.
  virtual void setMenuCheck(int commandId, bool checked) = 0;
  // Give the keyboard focus back to the main window.
  virtual void focusMainWindow() {}
};

}  // namespace sonvel
