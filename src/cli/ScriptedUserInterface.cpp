/*
 * Answers the dialogs of UserInterface from one scripted string, which setAnswer sets before each
 * command. takeAnswer hands that string out once, so the first dialog gets it and later ones find
 * nothing and cancel; "cancel" counts as no answer. A dialog that cannot use its answer calls
 * reject, and answerError then reports why. Relative file paths resolve against the script's
 * folder, and message boxes are echoed to standard error and kept.
 */
#include "cli/ScriptedUserInterface.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "app/DrumEditor.h"
#include "edit/ValueDialog.h"

namespace sonvel::cli {
namespace {

// The whole text as a decimal integer, or nothing.
std::optional<int32_t> parseInt(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars takes no leading blank or plus sign, so " 12" and "+12" fail while "-12" gives -12;
  // text past the digits, as in "12a", fails the ptr check.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

ScriptedUserInterface::ScriptedUserInterface(std::filesystem::path scriptFolder)
    : scriptFolder_(std::move(scriptFolder)) {}

void ScriptedUserInterface::setAnswer(std::optional<std::string> answer) {
  answer_ = std::move(answer);
  // A new answer starts with no error, so answerError reports only on the command about to run.
  answerError_.clear();
}

std::optional<std::string> ScriptedUserInterface::takeAnswer() {
  std::optional<std::string> answer = std::move(answer_);
  // A moved-from optional still holds a value; resetting it makes every later dialog of the same
  // command find no answer and cancel.
  answer_.reset();
  if (answer && *answer == "cancel") return std::nullopt;
  return answer;
}

void ScriptedUserInterface::reject(const std::string& why) {
  if (answerError_.empty()) answerError_ = why;
}

std::string ScriptedUserInterface::resolvePath(const std::string& path) const {
  const std::filesystem::path given(path);
  // With folder "songs", "a.mid" becomes "songs/a.mid"; an absolute path is kept as given; with an
  // empty folder a relative path stays relative to the working directory.
  return given.is_absolute() ? path : (scriptFolder_ / given).string();
}

void ScriptedUserInterface::showMessage(const UserMessage& message) {
  std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
  messages.push_back(message);
}

bool ScriptedUserInterface::askYesNo(const std::string&, const std::string&) {
  const std::optional<std::string> answer = takeAnswer();
  // Only exactly "yes" answers yes; "Yes", any other text and no answer all count as No.
  return answer && *answer == "yes";
}

std::optional<std::string> ScriptedUserInterface::choosePath(const FileDialogRequest&) {
  const std::optional<std::string> answer = takeAnswer();
  if (!answer) return std::nullopt;
  return resolvePath(*answer);
}

// The position must be one the bar can be left at: inside the range, or the untouched start.
std::optional<int32_t> ScriptedUserInterface::askValue(const ValueDialogSetup& setup) {
  const std::optional<std::string> answer = takeAnswer();
  if (!answer) return std::nullopt;
  const std::optional<int32_t> value = parseInt(*answer);
  // For minimum 1, maximum 10 and start 0, "0" passes as the untouched start while "11" and "x"
  // are rejected.
  if (!value || ((*value < setup.minimum || *value > setup.maximum) && *value != setup.start)) {
    reject("the " + setup.caption + " value must be a number from " +
           std::to_string(setup.minimum) + " to " + std::to_string(setup.maximum));
    return std::nullopt;
  }
  return value;
}

bool ScriptedUserInterface::askStepPattern(std::array<uint8_t, 32>& stepPattern) {
  const std::optional<std::string> answer = takeAnswer();
  if (!answer) return false;
  std::istringstream words(*answer);
  std::array<uint8_t, 32> positions{};
  std::string word;
  size_t count = 0;
  while (words >> word) {
    const std::optional<int32_t> value = parseInt(word);
    // A 33rd word finds count already 32; resetting count to 0, as for a bad word, makes the size
    // check below reject the whole answer.
    if (!value || *value < 1 || *value > 127 || count == positions.size()) {
      count = 0;
      break;
    }
    positions[count++] = static_cast<uint8_t>(*value);
  }
  if (count != positions.size()) {
    reject("the Volume Pattern needs 32 slider positions from 1 to 127");
    return false;
  }
  stepPattern = positions;
  return true;
}

std::optional<std::string> ScriptedUserInterface::editText(const std::string&, const std::string&) {
  return takeAnswer();
}

std::optional<int16_t> ScriptedUserInterface::chooseInputDevice(
    const std::vector<InputDeviceEntry>&, int16_t) {
  const std::optional<std::string> answer = takeAnswer();
  if (!answer) return std::nullopt;
  const std::optional<int32_t> tag = parseInt(*answer);
  if (!tag || *tag < INT16_MIN || *tag > INT16_MAX) {
    reject("the input device must be given by its number");
    return std::nullopt;
  }
  return static_cast<int16_t>(*tag);
}

std::optional<int> ScriptedUserInterface::chooseOutputDevice(const std::vector<std::string>&, int) {
  const std::optional<std::string> answer = takeAnswer();
  if (!answer) return std::nullopt;
  const std::optional<int32_t> index = parseInt(*answer);
  if (!index || *index < 0) {
    reject("the output must be given by its place in the list, from 0");
    return std::nullopt;
  }
  return *index;
}

void ScriptedUserInterface::runDrumEditDialog(DrumEditSession& session) {
  const std::optional<std::string> answer = takeAnswer();
  if (!answer) {
    // No answer or "cancel" cancels the session; otherwise the text becomes the song pattern and
    // the dialog is confirmed with OK.
    session.cancel();
    return;
  }
  session.setSongPatternText(*answer);
  session.ok();
}

void ScriptedUserInterface::showAbout(int32_t) {}

}  // namespace sonvel::cli
