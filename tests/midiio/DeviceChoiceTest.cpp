// Choosing the output, the sound font, the remembered choices, live playing from the input,
// the window without an output, and devices that go away.

#include <gtest/gtest.h>

#include <cstdio>

#include "EngineFixture.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "midiio/Devices.h"
#include "midiio/OwnMessages.h"
#include "midiio/Player.h"
#include "support/MemorySettings.h"

namespace sonvel::test {
namespace {

// Sends a command as a menu or control would. Notification 0 and index -1 serve plain menu
// commands; picker tests pass PICKER_SELECTION_CHANGED and the chosen row.
void run(AppState& app, UserInterface& ui, CommandId id, int notification = 0, int index = -1) {
  dispatchCommand(app, ui, id, notification, index);
}

// 16 program changes from the channel program table (all 0 here).
std::string programsText() {
  std::string text;
  for (int ch = 0; ch < 16; ++ch) {
    char buf[16];
    // Each entry is printed as three bytes, like the output log, so channel 10 gives "CA 00 00";
    // ", " comes before every entry but the first.
    std::snprintf(buf, sizeof buf, "%sC%X 00 00", ch ? ", " : "", ch);
    text += buf;
  }
  return text;
}

class DeviceChoiceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The built-in synthesizer is index 0, so output answers 0, 1 and 2 pick it, "Synth:in" and
    // the virtual port. Settings are kept in memory and wired into the app, so tests can read back
    // what was stored.
    output.names = {BUILT_IN_SYNTH_NAME, "Synth:in", VIRTUAL_PORT_NAME};
    app.shell.settings = &settings;
  }
  MemorySettings settings;
};

TEST_F(DeviceChoiceTest, SelectOutputSilencesTheOldOpensTheChosenAndRemembersIt) {
  startDevices();
  ui.outputDeviceAnswers = {1};
  selectOutputDevice(app, ui);
  EXPECT_EQ(ui.offeredOutputs, output.names);
  EXPECT_EQ(ui.offeredOutputCurrent, 0);  // the built-in synthesizer is open
  EXPECT_EQ(output.openedName, "Synth:in");
  // The old output is silenced first, then all 16 program changes are resent to the new one.
  EXPECT_EQ(output.text(), silencingText() + ", " + programsText());
  EXPECT_EQ(settings.texts[setting::OUTPUT], "Synth:in");
  EXPECT_EQ(app.transport.devicesReady, 1);

  // Cancel, and the open output chosen again, change nothing.
  output.clear();
  // An empty answer is Cancel, and 1 is the output that is already open; neither sends anything or
  // changes the setting.
  for (const std::optional<int> answer : {std::optional<int>(), std::optional<int>(1)}) {
    ui.outputDeviceAnswers = {answer};
    selectOutputDevice(app, ui);
  }
  // Index 1 is now current because "Synth:in" is open.
  EXPECT_EQ(ui.offeredOutputCurrent, 1);
  EXPECT_EQ(output.text(), "");

  // A port that will not open: an error, and the previous output comes back.
  output.failingNames = {VIRTUAL_PORT_NAME};
  ui.outputDeviceAnswers = {2};
  selectOutputDevice(app, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
  EXPECT_EQ(output.openedName, "Synth:in");
  EXPECT_EQ(settings.texts[setting::OUTPUT], "Synth:in");
}

TEST_F(DeviceChoiceTest, RememberedChoicesApplyAtStartUp) {
  settings.texts = {{setting::OUTPUT, "Synth:in"},
                    {setting::INPUT, "Keys B"},
                    {setting::METRONOME, "false"},
                    {setting::ECHO_MIDI_IN, "true"},
                    {setting::SOUND_FONT, "/fonts/big.sf2"}};
  input.names = {"Keys A", "Keys B"};
  startDevices();
  EXPECT_EQ(output.openedName, "Synth:in");
  EXPECT_EQ(output.soundFont, "/fonts/big.sf2");
  // "Keys B" is index 1 of the input names. The stored "false" clears both the metronome flag and
  // its menu check.
  EXPECT_EQ(app.transport.inputDevice, 1);
  EXPECT_EQ(app.transport.metronomeOn, 0);
  EXPECT_EQ(app.transport.echoMidiIn, 1);
  EXPECT_EQ(ui.menuChecks[CommandId::Metronome], false);
  EXPECT_EQ(ui.menuChecks[CommandId::EchoMidiIn], true);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.status, "");

  // Toggling a flag writes it back.
  run(app, ui, CommandId::Metronome);
  EXPECT_EQ(settings.texts[setting::METRONOME], "true");
}

TEST_F(DeviceChoiceTest, GoneRememberedPortsFallBackToTheDefaultsWithAStatusLineNotABox) {
  settings.texts = {{setting::OUTPUT, "Unplugged:in"}, {setting::INPUT, "Old Keys"}};
  startDevices();
  EXPECT_EQ(output.openedName, BUILT_IN_SYNTH_NAME);
  EXPECT_EQ(app.transport.inputDevice, 0);  // the default, device 0
  EXPECT_TRUE(ui.messages.empty());
  // Both misses are joined by "; " into one status line, and no message box is shown.
  EXPECT_EQ(ui.status, "Output \"Unplugged:in\" not found; input \"Old Keys\" not found");
}

TEST_F(DeviceChoiceTest, TheNoInputWarningIsShownOncePerUser) {
  input.openResult = false;  // no input device
  // The same settings object carries over between runs, so what the first start stores decides
  // whether the second start shows the box.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    FakeUserInterface fresh;
    AppState state{64};
    state.shell.settings = &settings;
    state.engine.output = &output;
    state.engine.input = &input;
    startUpMidiDevices(state, fresh);
    EXPECT_EQ(fresh.messages.size(), run == 0 ? 1u : 0u);
    // When the input won't open, the PC keyboard becomes the input.
    EXPECT_EQ(state.transport.inputDevice, PC_KEYBOARD_INPUT);
    // The box sets Echo as it says; later runs keep the remembered flag.
    EXPECT_EQ(state.transport.echoMidiIn, 1);
    shutDownMidiDevices(state);
  }
  // With Echo remembered as false, a later start without an input keeps it off and shows no box.
  settings.texts[setting::ECHO_MIDI_IN] = "false";
  FakeUserInterface third;
  AppState state{64};
  state.shell.settings = &settings;
  state.engine.output = &output;
  state.engine.input = &input;
  startUpMidiDevices(state, third);
  EXPECT_TRUE(third.messages.empty());
  EXPECT_EQ(state.transport.echoMidiIn, 0);
  shutDownMidiDevices(state);
}

TEST_F(DeviceChoiceTest, WithoutAnOutputPlayRecordAndAuditionSayWhereToChooseOne) {
  output.openResult = false;
  startDevices();
  ui.messages.clear();
  fill(app.store.songEvents, "0:90 3C 40");
  playSong(app, ui);
  recordSong(app, ui);
  auditionPatternSong(app, ui);
  // Play, Record and Audition each refuse with the same message; nothing plays, the ticker never
  // starts and nothing reaches the closed output.
  ASSERT_EQ(ui.messages.size(), 3u);
  for (const UserMessage& message : ui.messages) {
    EXPECT_EQ(message.text, "No MIDI output is open. Choose one with Midi > Select Output.");
  }
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(ticker.starts, 0);
  EXPECT_FALSE(output.sentWhileClosed());

  // Choosing an output makes Play work.
  ui.outputDeviceAnswers = {0};
  selectOutputDevice(app, ui);
  playSong(app, ui);
  EXPECT_EQ(app.transport.playing, 1);
}

TEST_F(DeviceChoiceTest, ALostOutputFallsBackToTheSynthesizerOrToNoneWithOneMessage) {
  const std::string inputLine =
      "The MIDI input \"Keys A\" is no longer available. The PC keyboard is the input now.";
  // Losing both output and input gives one box: the output line, a newline, then the input line.
  // If the synthesizer opens, playback goes on; if it fails too, nothing is open and playing stays
  // 0.
  struct Case {
    bool synthOpens;
    std::string text;
    int playing;
  };
  for (const Case& c :
       {Case{true,
             "The MIDI output \"Synth:in\" is no longer available. Sound now goes to the "
             "built-in synthesizer.\n" +
                 inputLine,
             1},
        Case{false,
             "The MIDI output \"Synth:in\" is no longer available. Choose another one with "
             "Midi > Select Output.\n" +
                 inputLine,
             0}}) {
    SCOPED_TRACE(c.synthOpens);
    // State from the previous case carries over, so settings, messages, failing ports and the
    // input are reset before devices start.
    settings.texts = {{setting::OUTPUT, "Synth:in"}};
    ui.messages.clear();
    output.failingNames.clear();
    app.transport.inputDevice = 0;
    startDevices();
    output.lost = true;
    input.lost = true;
    if (!c.synthOpens) output.failingNames = {BUILT_IN_SYNTH_NAME};
    fill(app.store.songEvents, "0:90 3C 40");
    playSong(app, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.text);
    EXPECT_EQ(app.transport.inputDevice, PC_KEYBOARD_INPUT);
    EXPECT_EQ(app.transport.playing, c.playing);
    EXPECT_EQ(output.openedName, c.synthOpens ? BUILT_IN_SYNTH_NAME : "");
    EXPECT_FALSE(output.sentWhileClosed());
    // Playback is stopped, the loss flags are cleared and devices are shut down, so the next case
    // starts them afresh.
    stopPlaybackNow(app);
    output.lost = false;
    input.lost = false;
    shutDownMidiDevices(app);
  }
}

TEST_F(DeviceChoiceTest, LivePlayingEchoesTheInputOnTheCurrentChannelWhileEchoIsOn) {
  startDevices();
  // The status is in the low byte and the data bytes follow, so 0x403C93 is 93 3C 40; the second
  // argument is its timestamp.
  input.inject(0x403C93, 0);
  EXPECT_EQ(output.text(), "");  // Echo Midi In is off

  app.transport.echoMidiIn = 1;
  // Picker row 2 selects channel index 2, so input arriving on 93 is echoed as 92.
  run(app, ui, CommandId::ChannelPicker, PICKER_SELECTION_CHANGED, 2);
  output.clear();
  input.inject(0x403C93, 0);
  input.inject(0xF8, 0);  // clock: not played
  EXPECT_EQ(output.text(), "92 3C 40");
  // Echoing alone records nothing.
  EXPECT_EQ(app.store.insertBuffer.count, 0);  // nothing is recorded

  // A recording stamps from its own start, not from the port's first start.
  clock.now = base + 5000;
  input.inject(0x403C93, 5000);
  recordSong(app, ui);
  input.inject(0x003C83, 20);
  EXPECT_EQ(dump(app.store.insertBuffer), "20:82 3C 00");
  // Supplies a "no" for a yes/no prompt that stopping may raise.
  ui.yesNoAnswers = {false};
  stopSong(app, ui);
  output.clear();
  input.inject(0x403C93, 0);  // live again after the recording
  EXPECT_EQ(output.text(), "92 3C 40");
}

TEST_F(DeviceChoiceTest, OurOwnOutputComingStraightBackIsNotEchoedAgain) {
  SentMessageLog& log = app.engine.sentLog;
  // LoggingOutput forwards to output and records each sent message, with the clock's time, in
  // sentLog.
  LoggingOutput logged(output, log, clock);
  app.engine.output = &logged;
  startDevices();
  app.transport.echoMidiIn = 1;
  run(app, ui, CommandId::ChannelPicker, PICKER_SELECTION_CHANGED, 0);

  // A key of the MIDI keyboard is echoed; the echo looping back in is not.
  clock.now = 1000;
  input.inject(0x403C91, 0);
  // 90 3C 40 matches the echo just logged within the window, so it is dropped and the output shows
  // only the one message.
  input.inject(0x403C90, 0);
  EXPECT_EQ(output.text(), "90 3C 40");
  // The same message from a player later is echoed again.
  clock.now = 1000 + SentMessageLog::WINDOW_MS + 1;
  output.clear();
  input.inject(0x403C91, 0);
  EXPECT_EQ(output.text(), "90 3C 40");
  // logged is local, so the engine must point back at output before logged goes out of scope.
  app.engine.output = &output;
}

TEST_F(DeviceChoiceTest, SoundFontLoadsAtOnceResendsProgramsAndIsRemembered) {
  startDevices();
  // Program 40 is 0x28, so the resend after loading must include C3 28 00.
  app.channelPrograms[3] = 40;
  ui.pathAnswers = {"/fonts/other.sf3"};
  run(app, ui, CommandId::SoundFont);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].filters[0].second, "*.sf2;*.sf3");
  EXPECT_EQ(output.soundFont, "/fonts/other.sf3");
  EXPECT_EQ(settings.texts[setting::SOUND_FONT], "/fonts/other.sf3");
  EXPECT_NE(output.text().find("C3 28 00"), std::string::npos);

  // The load fails: a message is shown and the remembered font stays the previous one.
  output.soundFontResult = false;
  ui.pathAnswers = {"/fonts/broken.sf2"};
  run(app, ui, CommandId::SoundFont);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The sound font \"/fonts/broken.sf2\" could not be loaded.");
  EXPECT_EQ(settings.texts[setting::SOUND_FONT], "/fonts/other.sf3");
}

TEST(Settings, TypedReadsFallBackOnMissingOrMalformedValues) {
  MemorySettings store;
  // "12x" is malformed, so readNumber returns the default 5, while "-7" is read as a negative
  // number.
  store.texts = {{"a/flag", "yes"}, {"a/number", "12x"}, {"b/flag", "false"}, {"b/number", "-7"}};
  EXPECT_TRUE(readFlag(&store, "a/flag", true));
  EXPECT_FALSE(readFlag(&store, "b/flag", true));
  EXPECT_EQ(readNumber(&store, "a/number", 5), 5);
  EXPECT_EQ(readNumber(&store, "b/number", 5), -7);
  // With a null store, readFlag returns the default, and writeFlag must also accept null.
  EXPECT_TRUE(readFlag(nullptr, "b/flag", true));  // no store: nothing remembered
  writeFlag(nullptr, "b/flag", true);
}

}  // namespace
}  // namespace sonvel::test
