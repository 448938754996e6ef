#pragma once

#include "app/UserInterface.h"

class QWidget;

namespace sonvel {

class MainWindow;

// The person at the screen, through real Qt widgets: message boxes, file dialogs, Yes/No boxes,
// the value, text, input-device and Drum Edit dialogs, and the main window's pickers, menu
// checks and repaints. Every box and dialog is modal over the main window. UI thread only.
//
// Implemented in QtUserInterface.cpp, except askValue, askStepPattern, editText and
// chooseInputDevice (DialogBridge.cpp) and runDrumEditDialog (DrumEditDialog.cpp).
class QtUserInterface : public UserInterface {
 public:
  // window may be null (a test of the dialogs alone); the window calls attach once it exists.
  explicit QtUserInterface(MainWindow* window = nullptr);
  void attach(MainWindow* window);

  // The parent of every modal box and dialog: the main window, or null without one.
  QWidget* dialogParent() const;
  MainWindow* window() const { return window_; }

  // The one place where a message box is shown: exact text, caption and icon, an OK button.
  void showMessage(const UserMessage& message) override;
  bool askYesNo(const std::string& text, const std::string& caption) override;
  SaveChangesAnswer askSaveChanges(const std::string& songName) override;
  std::optional<std::string> choosePath(const FileDialogRequest& request) override;
  // ExportAudioDialog.cpp and ProgressDialog.cpp.
  std::optional<AudioExportChoice> chooseAudioExport(const FileDialogRequest& request) override;
  RenderOutcome runWithProgress(const std::string& title, const ProgressWork& work) override;

  std::optional<int32_t> askValue(const ValueDialogSetup& setup) override;
  bool askStepPattern(std::array<uint8_t, 32>& stepPattern) override;
  std::optional<std::string> editText(const std::string& title,
                                      const std::string& current) override;
  std::optional<int16_t> chooseInputDevice(const std::vector<InputDeviceEntry>& entries,
                                           int16_t current) override;
  std::optional<int> chooseOutputDevice(const std::vector<std::string>& names,
                                        int current) override;
  void showStatus(const std::string& text) override;
  void runDrumEditDialog(DrumEditSession& session) override;

  void showAbout(int32_t eventCount) override;
  void openHelp() override;
  void closeMainWindow() override;

  void repaintView() override;
  void repaintWindow() override;
  void refreshChannelPicker() override;
  void refreshInstrumentPicker() override;
  void setMenuCheck(CommandId commandId, bool checked) override;
  void focusMainWindow() override;
  void showTitle(const std::string& title) override;

 private:
  MainWindow* window_ = nullptr;
};

}  // namespace sonvel
