/*
 * Checks how MIDI devices start, are chosen and shut down, using the EngineTest fakes. The output
 * and input ports count their opens, starts and closes, and the fake user interface records its
 * messages, menu checks, answers and repaints. Start-up opens the output before it tries input
 * port 0. An input that cannot be used falls back to the PC keyboard with echo turned on.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/CommandIds.h"
#include "midiio/Devices.h"

namespace sonvel::test {
namespace {

using DevicesTest = EngineTest;

// With both fakes succeeding, start-up marks the devices ready, opens port 0 and shows no message.
TEST_F(DevicesTest, StartUpOpensTheOutputAndInputPortZeroQuietly) {
  startUpMidiDevices(app, ui);
  EXPECT_EQ(app.transport.devicesReady, 1);
  EXPECT_TRUE(output.isOpen);
  EXPECT_EQ(input.openedDevice, 0);
  EXPECT_EQ(input.starts, 1);  // started at once: the input plays live
  EXPECT_EQ(app.transport.inputDevice, 0);
  EXPECT_TRUE(ui.messages.empty());
}

// When the output will not open, start-up reports the error and returns before any input open. The
// devices are left not ready.
TEST_F(DevicesTest, AnOutputFailureShowsOnlyTheErrorAndTriesNoInput) {
  output.openResult = false;
  startUpMidiDevices(app, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The was an error initializing a MIDI output device.");
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
  EXPECT_EQ(app.transport.devicesReady, 0);
  EXPECT_EQ(input.opens, 0);
}

TEST_F(DevicesTest, AnInputFailureWarnsAndSwitchesToTheKeyboardWithEcho) {
  // Every run fails the reset, and openFails decides whether the open fails before it. So the port
  // is closed at start-up only when it opened.
  for (const bool openFails : {true, false}) {
    SCOPED_TRACE(openFails);
    // Each run gets a fresh interface, state and port, so messages and close counts start at zero.
    FakeUserInterface fresh;
    AppState state{64};
    FakeInput port;
    port.openResult = !openFails;
    port.resetResult = false;
    state.engine.output = &output;
    state.engine.input = &port;
    startUpMidiDevices(state, fresh);
    ASSERT_EQ(fresh.messages.size(), 1u);
    EXPECT_EQ(fresh.messages[0].text, "No MIDI input devices found. Use PC keyboard.");
    EXPECT_EQ(fresh.messages[0].caption, "Sonvel Warning");
    EXPECT_EQ(state.transport.inputDevice, PC_KEYBOARD_INPUT);
    EXPECT_EQ(state.transport.echoMidiIn, 1);
    EXPECT_EQ(fresh.menuChecks[CommandId::EchoMidiIn], true);
    EXPECT_EQ(state.transport.devicesReady, 1);
    EXPECT_EQ(port.closes, openFails ? 0 : 1);  // a port that opened but failed its reset
    // Shut-down adds no close, because the fallback leaves no input port open.
    shutDownMidiDevices(state);
    EXPECT_EQ(port.closes, openFails ? 0 : 1);
  }
}

TEST_F(DevicesTest, TheInputListEndsWithThePcKeyboardAndSelectsTheCurrentChoice) {
  struct Case {
    std::vector<std::optional<std::string>> names;
    int16_t current;
    std::vector<std::string> shown;
    std::vector<int16_t> tags;
    int selected;
  };
  // A null name drops its entry, but the later ports keep their own indexes as tags, so C stays
  // tag 2. A current device that matches no tag selects the last entry, the keyboard.
  const Case cases[] = {
      {{}, 0, {"pc keyboard"}, {342}, 0},
      {{"Any Name"}, 0, {"Any Name", "pc keyboard"}, {0, 342}, 0},
      {{"A", "B"}, PC_KEYBOARD_INPUT, {"A", "B", "pc keyboard"}, {0, 1, 342}, 2},
      {{"A", std::nullopt, "C"}, 2, {"A", "C", "pc keyboard"}, {0, 2, 342}, 1},
      {{"A"}, 5, {"A", "pc keyboard"}, {0, 342}, 1},
  };
  for (const Case& c : cases) {
    input.names = c.names;
    const auto entries = listInputDevices(&input);
    std::vector<std::string> shown;
    std::vector<int16_t> tags;
    for (const auto& e : entries) {
      shown.push_back(e.name);
      tags.push_back(e.tag);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(entryIndexOf(entries, c.current), c.selected);
  }
}

TEST_F(DevicesTest, SelectInputReopensTheChosenPort) {
  input.names = {"A", "B"};
  startUpMidiDevices(app, ui);

  // Choosing the keyboard closes the open input port.
  ui.inputDeviceAnswers = {PC_KEYBOARD_INPUT};
  selectInputDevice(app, ui);
  EXPECT_EQ(app.transport.inputDevice, PC_KEYBOARD_INPUT);
  EXPECT_EQ(input.closes, 1);

  ui.inputDeviceAnswers = {int16_t{1}};
  selectInputDevice(app, ui);
  EXPECT_EQ(app.transport.inputDevice, 1);
  EXPECT_EQ(input.openedDevice, 1);

  ui.inputDeviceAnswers = {std::nullopt};  // Cancel
  selectInputDevice(app, ui);
  EXPECT_EQ(app.transport.inputDevice, 1);

  // A chosen port that will not open warns and falls back to the keyboard with echo, as at
  // start-up.
  input.openResult = false;
  ui.inputDeviceAnswers = {int16_t{0}};
  selectInputDevice(app, ui);
  EXPECT_EQ(app.transport.inputDevice, PC_KEYBOARD_INPUT);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Warning");
  EXPECT_EQ(app.transport.echoMidiIn, 1);
  // Four repaints are counted by this point, over start-up and the four selections.
  EXPECT_EQ(ui.viewRepaints, 4);
}

// Shut-down in mid-song sends the 48 silencing messages while the output is still open, then
// closes both ports.
TEST_F(DevicesTest, ShutDownDuringPlaybackSilencesBeforeClosingThePorts) {
  startDevices();
  fill(app.store.songEvents, "0:90 3C 40, 9000:80 3C 00");
  playSong(app, ui);
  tickAt(5);
  output.clear();
  shutDownMidiDevices(app);
  EXPECT_EQ(output.text(), silencingText());
  EXPECT_FALSE(output.sentWhileClosed());
  EXPECT_FALSE(output.isOpen);
  EXPECT_EQ(input.closes, 1);
  EXPECT_EQ(app.transport.devicesReady, 0);
  EXPECT_EQ(posts.drain(), 1);  // the end posted by the last tick no longer runs anything
  EXPECT_TRUE(ui.questions.empty());
}

}  // namespace
}  // namespace sonvel::test
