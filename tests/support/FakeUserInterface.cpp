/*
 * Fake user interface for tests: each dialog records what it was asked and takes its answer from a
 * queue the test filled beforehand, one answer per call, in order. When a queue runs out, the
 * answer is what cancelling the dialog gives: false, Cancel or no value. The input device chooser
 * records nothing, while the drum editor and about box only count their calls and keep their
 * arguments or run a hook the test supplies.
 */
#include "support/FakeUserInterface.h"

namespace sonvel::test {
namespace {

// An empty queue yields the cancelled value, so a test that queued too few answers sees a cancel
// rather than a crash.
template <typename T>
T next(std::deque<T>& answers, T cancelled) {
  if (answers.empty()) return cancelled;
  T answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

bool FakeUserInterface::askYesNo(const std::string& text, const std::string& caption) {
  questions.push_back(caption + ": " + text);
  return next(yesNoAnswers, false);
}

SaveChangesAnswer FakeUserInterface::askSaveChanges(const std::string& songName) {
  saveChangesQuestions.push_back(songName);
  return next(saveChangesAnswers, SaveChangesAnswer::Cancel);
}

std::optional<std::string> FakeUserInterface::choosePath(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  return next(pathAnswers, std::optional<std::string>());
}

std::optional<int32_t> FakeUserInterface::askValue(const ValueDialogSetup& setup) {
  // The address of setup is stored, not a copy, so it may be read only while the caller's setup
  // still exists.
  valueDialogs.push_back(&setup);
  return next(valueAnswers, std::optional<int32_t>());
}

bool FakeUserInterface::askStepPattern(std::array<uint8_t, 32>& stepPattern) {
  auto answer = next(stepPatternAnswers, std::optional<std::array<uint8_t, 32>>());
  // With no queued pattern the caller's pattern is left as it was.
  if (!answer) return false;
  stepPattern = *answer;
  return true;
}

std::optional<std::string> FakeUserInterface::editText(const std::string& title,
                                                       const std::string& current) {
  textDialogTitles.push_back(title);
  textDialogInitialTexts.push_back(current);
  return next(textAnswers, std::optional<std::string>());
}

std::optional<int16_t> FakeUserInterface::chooseInputDevice(
    const std::vector<InputDeviceEntry>& /*entries*/, int16_t /*current*/) {
  return next(inputDeviceAnswers, std::optional<int16_t>());
}

std::optional<int> FakeUserInterface::chooseOutputDevice(const std::vector<std::string>& names,
                                                         int current) {
  offeredOutputs = names;
  offeredOutputCurrent = current;
  return next(outputDeviceAnswers, std::optional<int>());
}

void FakeUserInterface::runDrumEditDialog(DrumEditSession& session) {
  ++drumEditDialogs;
  // A test may supply an action that edits the session as a user would; without one the dialog
  // does nothing.
  if (drumEditAction) drumEditAction(session);
}

void FakeUserInterface::showAbout(int32_t eventCount) {
  ++aboutBoxes;
  lastAboutCount = eventCount;
}

}  // namespace sonvel::test
