#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/UserInterface.h"

namespace sonvel::cli {

// The person at the screen for `sonvel-cli run`: every dialog a command opens takes its answer
// from the script line ("command ID ANSWER"), "cancel" or no answer cancels it, and every
// message box is kept for the next dump and echoed to standard error. The window requests
// (repaint, pickers, focus, menu checks) have nothing to show and are dropped.
class ScriptedUserInterface : public UserInterface {
 public:
  explicit ScriptedUserInterface(std::filesystem::path scriptFolder);

  // The answer for the dialogs of the next command. The first dialog that opens takes it; any
  // later one is cancelled.
  void setAnswer(std::optional<std::string> answer);
  // Why the answer did not fit the dialog that took it (that dialog was cancelled), or empty.
  const std::string& answerError() const { return answerError_; }

  // The answer to every later "Save changes" question; Discard until a script sets another, so
  // that a script that edits and then opens or starts a new song runs on: nobody is there to
  // answer the question.
  void setSaveChangesAnswer(SaveChangesAnswer answer) { saveChangesAnswer_ = answer; }

  // A script path: relative ones are taken from the script's folder.
  std::string resolvePath(const std::string& path) const;

  std::vector<UserMessage> messages;  // shown since the last dump

  void showMessage(const UserMessage& message) override;
  bool askYesNo(const std::string& text, const std::string& caption) override;
  SaveChangesAnswer askSaveChanges(const std::string&) override { return saveChangesAnswer_; }
  std::optional<std::string> choosePath(const FileDialogRequest& request) override;
  std::optional<int32_t> askValue(const ValueDialogSetup& setup) override;
  bool askStepPattern(std::array<uint8_t, 32>& stepPattern) override;
  std::optional<std::string> editText(const std::string& title,
                                      const std::string& current) override;
  std::optional<int16_t> chooseInputDevice(const std::vector<InputDeviceEntry>& entries,
                                           int16_t current) override;
  std::optional<int> chooseOutputDevice(const std::vector<std::string>& names,
                                        int current) override;
  void showStatus(const std::string&) override {}
  void runDrumEditDialog(DrumEditSession& session) override;
  void showAbout(int32_t eventCount) override;
  void openHelp() override {}
  void closeMainWindow() override {}
  void repaintView() override {}
  void repaintWindow() override {}
  void refreshChannelPicker() override {}
  void refreshInstrumentPicker() override {}
  void setMenuCheck(CommandId, bool) override {}
  void focusMainWindow() override {}
  void showTitle(const std::string&) override {}

 private:
  // The answer, once; nothing when there is none, it was taken, or it is "cancel".
  std::optional<std::string> takeAnswer();
  void reject(const std::string& why);

  std::filesystem::path scriptFolder_;
  std::optional<std::string> answer_;
  std::string answerError_;
  SaveChangesAnswer saveChangesAnswer_ = SaveChangesAnswer::Discard;
};

}  // namespace sonvel::cli
