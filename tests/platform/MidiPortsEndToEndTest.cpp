// The program's real ports against a private JACK server: choosing an output, our own virtual
// ports, live playing from an input, and the server stopping under a running program.

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "JackServer.h"
#include "app/AppState.h"
#include "app/DeviceCommands.h"
#include "app/TransportCommands.h"
#include "midiio/Devices.h"
#include "midiio/OwnMessages.h"
#include "platform/PlatformDevices.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/Shell.h"
#include "support/SongText.h"

namespace sonvel::test {
namespace {

using namespace std::chrono_literals;

// A capture client of the test's own: JACK's MIDI monitor, printing each message it receives
// ("   0: 92 3c 64 note on ...") into a file, line by line.
class Capture {
 public:
  explicit Capture(const std::string& dir)
      : path_(dir + "/capture.txt"),
        process_({"stdbuf", "-oL", "jack_midi_dump", "capture"}, path_) {}
  bool started() {
    return waitFor(
        [] { return runShell("jack_lsp").out.find("capture:input") != std::string::npos; }, 5s);
  }
  // Waits for a message with these bytes, written as the monitor prints them ("92 3c 64").
  bool received(const std::string& bytes, std::chrono::milliseconds limit = 2s) const {
    return waitFor([&] { return readFile(path_).find(": " + bytes) != std::string::npos; }, limit);
  }

 private:
  std::string path_;
  ChildProcess process_;
};

// The program's devices on JACK only, wired into an application state as main wires them.
class MidiPortsEndToEnd : public JackServerTest {
 protected:
  void SetUp() override {
    JackServerTest::SetUp();
    // Whatever audio this machine has, an audio driver that cannot start stands for none: the
    // built-in synthesizer does not start.
    devices = std::make_unique<PlatformDevices>(MidiService::JackOnly,
                                                std::vector<std::string>{"no-such-driver"});
    output = std::make_unique<LoggingOutput>(devices->output, app.engine.sentLog, devices->clock);
    devices->ports.setServerLostHandler(
        [this] { posts.post([this] { checkLostDevices(app, ui); }); });
    devices->ports.open();
    app.engine.output = output.get();
    app.engine.input = &devices->input;
    app.engine.clock = &devices->clock;
    app.engine.ticker = &devices->ticker;
    app.engine.uiPost = &posts;
    app.transport.metronomeOn = 0;
  }
  void TearDown() override {
    shutDownMidiDevices(app);
    posts.drain();
    devices.reset();
    JackServerTest::TearDown();
  }

  // Chooses the named output in the Select Output dialog.
  void selectOutput(const std::string& name) {
    const std::vector<std::string> names = app.engine.output->outputNames();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    ui.outputDeviceAnswers = {static_cast<int>(at - names.begin())};
    selectOutputDevice(app, ui);
    ASSERT_EQ(app.engine.output->openName(), name);
  }

  std::string work = makeTempDir();
  AppState app{1024};
  FakeUserInterface ui;
  QueuePost posts;
  std::unique_ptr<PlatformDevices> devices;
  std::unique_ptr<LoggingOutput> output;
};

TEST_F(MidiPortsEndToEnd, OurPortsAreOneClientOfferedAsTheVirtualPortAndConnectByName) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  const std::string ports = runShell("jack_lsp").out;
  EXPECT_NE(ports.find("Sonvel:out\n"), std::string::npos) << ports;
  EXPECT_NE(ports.find("Sonvel:in\n"), std::string::npos) << ports;
  EXPECT_EQ(ports.find("Sonvel-"), std::string::npos) << "a second client of ours: " << ports;

  startUpMidiDevices(app, ui);
  // Our own ports are offered only as the virtual port.
  EXPECT_EQ(app.engine.output->outputNames(),
            (std::vector<std::string>{BUILT_IN_SYNTH_NAME, "capture:input", VIRTUAL_PORT_NAME}));
  const std::vector<InputDeviceEntry> inputs = listInputDevices(app.engine.input);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].name, VIRTUAL_PORT_NAME);
  EXPECT_EQ(inputs[1].name, "pc keyboard");

  // A patchbay wires our virtual output by name; what we play arrives there.
  selectOutput(VIRTUAL_PORT_NAME);
  EXPECT_EQ(runShell("jack_connect Sonvel:out capture:input").exitCode, 0);
  app.channelPrograms[2] = 33;
  fill(app.store.songEvents, "0:92 3C 64, 20:82 3C 00");
  playSong(app, ui);
  EXPECT_TRUE(capture.received("c2 21"));
  EXPECT_TRUE(capture.received("92 3c 64"));
}

TEST_F(MidiPortsEndToEnd, ChoosingAPortSendsTheSongThere) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  startUpMidiDevices(app, ui);
  selectOutput("capture:input");
  // The choice made the connection, and only that one.
  EXPECT_NE(runShell("jack_lsp -c Sonvel:out").out.find("capture:input"), std::string::npos);
  fill(app.store.songEvents, "0:95 40 50, 20:85 40 00");
  playSong(app, ui);
  EXPECT_TRUE(capture.received("95 40 50"));
  EXPECT_TRUE(capture.received("85 40 00"));

  // Back to our virtual port: the connection the choice made goes again.
  stopSong(app, ui);
  selectOutput(VIRTUAL_PORT_NAME);
  EXPECT_EQ(runShell("jack_lsp -c Sonvel:out").out.find("capture:input"), std::string::npos);
}

TEST_F(MidiPortsEndToEnd, LivePlayingEchoesANoteSentToTheInput) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  RtMidiOut keyboard(RtMidi::UNIX_JACK, "keys");
  keyboard.openVirtualPort("out");
  startUpMidiDevices(app, ui);
  selectOutput("capture:input");
  // The keyboard is the first input device; it was opened at start-up.
  ASSERT_EQ(app.engine.input->deviceName(0), "keys:out");
  ASSERT_EQ(app.transport.inputDevice, 0);
  app.transport.echoMidiIn = 1;
  app.transport.liveChannel = 4;

  bool echoed = false;
  for (int attempt = 0; attempt < 3 && !echoed; ++attempt) {
    const std::vector<unsigned char> noteOn{0x91, 0x40, 0x50};  // channel 2
    keyboard.sendMessage(&noteOn);
    echoed = capture.received("94 40 50");
  }
  EXPECT_TRUE(echoed);
  EXPECT_EQ(app.store.insertBuffer.count, 0);  // played, not recorded
}

TEST_F(MidiPortsEndToEnd, OurOutputWiredToOurInputDoesNotFeedBack) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  startUpMidiDevices(app, ui);
  selectOutput(VIRTUAL_PORT_NAME);
  ASSERT_EQ(runShell("jack_connect Sonvel:out Sonvel:in").exitCode, 0);
  ASSERT_EQ(runShell("jack_connect Sonvel:out capture:input").exitCode, 0);
  const std::vector<InputDeviceEntry> inputs = listInputDevices(app.engine.input);
  ui.inputDeviceAnswers = {inputs[0].tag};  // our virtual input
  selectInputDevice(app, ui);
  app.transport.echoMidiIn = 1;
  app.selection.currentChannel = 0;
  recordSong(app, ui);  // what comes in is recorded, which shows that the loop delivers

  app.engine.output->send(0x403C90);
  ASSERT_TRUE(capture.received("90 3c 40"));
  ASSERT_TRUE(waitFor(
      [&] {
        std::lock_guard lock(app.engine.recordLock);
        return app.store.insertBuffer.count > 0;
      },
      2s));
  std::this_thread::sleep_for(300ms);
  // Once out, once back in; never echoed round again.
  const std::string seen = readFile(work + "/capture.txt");
  size_t count = 0;
  for (size_t at = seen.find("90 3c 40"); at != std::string::npos;
       at = seen.find("90 3c 40", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << seen;
  ui.yesNoAnswers = {false};
  stopSong(app, ui);
}

TEST_F(MidiPortsEndToEnd, TheServerStoppingDuringPlaybackGivesOneMessageAndAUsableProgram) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  startUpMidiDevices(app, ui);
  selectOutput("capture:input");
  ui.messages.clear();
  fill(app.store.songEvents, "0:90 3C 40, 60000:80 3C 00");
  playSong(app, ui);
  ASSERT_EQ(app.transport.playing, 1);

  server.reset();
  ASSERT_TRUE(waitFor([&] { return posts.drain() > 0; }, 5s)) << "no notice of the server";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("\"capture:input\" is no longer available"),
            std::string::npos);
  EXPECT_EQ(app.transport.playing, 0);

  // Still usable: with no audio either, there is no output now, and Play says so.
  const auto start = std::chrono::steady_clock::now();
  playSong(app, ui);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, noOutputMessage().text);
  ui.outputDeviceAnswers = {};
  selectOutputDevice(app, ui);
  EXPECT_EQ(ui.offeredOutputs, std::vector<std::string>{BUILT_IN_SYNTH_NAME});
  shutDownMidiDevices(app);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "something waited for the gone server";
}

// The threads of the real-port path at once: the player's thread sends a long song while the
// input thread records and echoes the notes sent in (the thread sanitizer build runs this).
TEST_F(MidiPortsEndToEnd, RecordingEchoesInputWhileTheSongPlays) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  RtMidiOut keyboard(RtMidi::UNIX_JACK, "keys");
  keyboard.openVirtualPort("out");
  startUpMidiDevices(app, ui);
  selectOutput("capture:input");
  ASSERT_EQ(app.transport.inputDevice, 0);

  // Eight seconds of short notes on channel 3, one every 40 ms.
  EventArray& song = app.store.songEvents;
  for (int32_t i = 0; i < 200; ++i) {
    song[2 * i] = {40 * i, packMessage(0x92, 0x3C, 0x64)};
    song[2 * i + 1] = {40 * i + 20, packMessage(0x82, 0x3C, 0)};
  }
  song.count = 400;
  app.selection.currentChannel = 4;
  app.transport.echoMidiIn = 1;
  recordSong(app, ui);
  EXPECT_TRUE(capture.received("92 3c 64"));

  // Notes sent in on channel 2 come back on the current channel between the song's notes.
  int echoed = 0;
  for (unsigned char key = 0x40; key < 0x45; ++key) {
    const std::vector<unsigned char> noteOn{0x91, key, 0x50};
    char expected[16];
    std::snprintf(expected, sizeof expected, "94 %02x 50", key);
    for (int attempt = 0; attempt < 3; ++attempt) {
      keyboard.sendMessage(&noteOn);
      if (capture.received(expected, 1s)) {
        ++echoed;
        break;
      }
    }
  }
  EXPECT_EQ(echoed, 5);

  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  int kept = 0;
  for (const TimedMessage& e : app.store.songEvents) kept += (e.message & 0xFF) == 0x94;
  EXPECT_GE(kept, 5);
}

TEST_F(MidiPortsEndToEnd, WithoutAnAudioOutputTheDefaultOutputIsTheFirstMidiPort) {
  Capture capture(work);
  ASSERT_TRUE(capture.started());
  startUpMidiDevices(app, ui);
  ASSERT_EQ(app.transport.devicesReady, 1);
  EXPECT_FALSE(devices->output.usesBuiltInSynth());
  EXPECT_EQ(app.engine.output->openName(), "capture:input");
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    app.engine.output->send(0x403C95);
    arrived = capture.received("95 3c 40");
  }
  EXPECT_TRUE(arrived);
}

}  // namespace
}  // namespace sonvel::test
