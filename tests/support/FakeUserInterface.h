#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/UserInterface.h"

namespace sonvel::test {

// A UserInterface that answers from queues filled by the test and records what was shown.
// An empty answer queue means Cancel (or No).
class FakeUserInterface : public UserInterface {
 public:
  // Answers, consumed in order.
  std::deque<bool> yesNoAnswers;
  std::deque<std::optional<std::string>> pathAnswers;
  std::deque<std::optional<int32_t>> valueAnswers;
  std::deque<std::optional<std::array<uint8_t, 32>>> stepPatternAnswers;
  std::deque<std::optional<std::string>> textAnswers;
  std::deque<std::optional<int16_t>> inputDeviceAnswers;
  std::deque<std::optional<int>> outputDeviceAnswers;
  std::deque<SaveChangesAnswer> saveChangesAnswers;
  std::function<void(DrumEditSession&)> drumEditAction;  // what the user does in Drum Edit

  // What was shown or requested.
  std::vector<UserMessage> messages;
  std::vector<std::string> questions;
  std::vector<std::string> saveChangesQuestions;  // the song name each one named
  std::string title;                              // the window title last shown
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<const ValueDialogSetup*> valueDialogs;  // valid only during the call
  std::vector<std::string> textDialogTitles;
  std::vector<std::string> textDialogInitialTexts;
  std::map<CommandId, bool> menuChecks;
  int viewRepaints = 0;
  int windowRepaints = 0;
  int channelPickerRefreshes = 0;
  int instrumentPickerRefreshes = 0;
  int focusRequests = 0;
  int aboutBoxes = 0;
  int32_t lastAboutCount = -1;
  int helpRequests = 0;
  int closeRequests = 0;
  int drumEditDialogs = 0;
  std::vector<std::string> offeredOutputs;  // the names of the last Select Output dialog
  int offeredOutputCurrent = -2;            // and the entry it opened on
  std::string status;                       // the toolbar row's status text

  void showMessage(const UserMessage& message) override { messages.push_back(message); }
  bool askYesNo(const std::string& text, const std::string& caption) override;
  SaveChangesAnswer askSaveChanges(const std::string& songName) override;
  std::optional<std::string> choosePath(const FileDialogRequest& request) override;
  std::optional<int32_t> askValue(const ValueDialogSetup& setup) override;
  bool askStepPattern(std::array<uint8_t, 32>& stepPattern) override;
  std::optional<std::string> editText(const std::string& title,
                                      const std::string& current) override;
  std::optional<int16_t> chooseInputDevice(const std::vector<InputDeviceEntry>& entries,
                                           int16_t current) override;
  std::optional<int> chooseOutputDevice(const std::vector<std::string>& names,
                                        int current) override;
  void showStatus(const std::string& text) override { status = text; }
  void runDrumEditDialog(DrumEditSession& session) override;
  void showAbout(int32_t eventCount) override;
  void openHelp() override { ++helpRequests; }
  void closeMainWindow() override { ++closeRequests; }
  void repaintView() override { ++viewRepaints; }
  void repaintWindow() override { ++windowRepaints; }
  void refreshChannelPicker() override { ++channelPickerRefreshes; }
  void refreshInstrumentPicker() override { ++instrumentPickerRefreshes; }
  void setMenuCheck(CommandId commandId, bool checked) override { menuChecks[commandId] = checked; }
  void focusMainWindow() override { ++focusRequests; }
  void showTitle(const std::string& shown) override { title = shown; }
};

}  // namespace sonvel::test
