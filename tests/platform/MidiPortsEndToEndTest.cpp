#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "app/AppState.h"
#include "app/TransportCommands.h"
#include "midiio/Devices.h"
#include "midiio/TickThread.h"
#include "platform/DefaultDevices.h"
#include "platform/RtMidiPorts.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/Shell.h"
#include "support/SongText.h"

namespace sonvel::test {
namespace {

using namespace std::chrono_literals;

// The far end of the program's ports: a JACK client with one MIDI input and one MIDI output.
struct Probe {
  RtMidiIn in{RtMidi::UNIX_JACK, "probe"};
  RtMidiOut out{RtMidi::UNIX_JACK, "probe"};
  Probe() {
    in.openVirtualPort("in");
    out.openVirtualPort("out");
  }
  // Waits for a message with these bytes, dropping others; whether it came.
  bool receive(std::vector<unsigned char> wanted, std::chrono::milliseconds limit) {
    std::vector<unsigned char> message;
    return waitFor(
        [&] {
          for (;;) {
            in.getMessage(&message);
            if (message.empty()) return false;
            if (message == wanted) return true;
          }
        },
        limit);
  }
};

// A JACK server with the dummy driver, under a name of its own so that nothing else on the
// machine meets it.
class MidiPortsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(toolsOnPath({"jackd", "jack_wait"}));
    const std::string name = "sonvel-test-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    server = std::make_unique<ChildProcess>(std::vector<std::string>{
        "jackd", "-n", name, "-r", "-d", "dummy", "-r", "48000", "-p", "256"});
    ASSERT_TRUE(server->started());
    ASSERT_EQ(runCommand({"jack_wait", "-w", "-t", "20"}), 0) << "the JACK server did not start";
  }
  void TearDown() override { server.reset(); }

  std::unique_ptr<ChildProcess> server;
};

TEST_F(MidiPortsEndToEnd, NotesPlayOutAndNotesSentInAreRecordedEchoedAndKept) {
  Probe probe;
  SteadyClock clock;
  RtMidiOutputPort output(MidiService::JackOnly);
  RtMidiInputPort input(clock, MidiService::JackOnly);
  ThreadTickDriver ticker;
  QueuePost posts;
  FakeUserInterface ui;
  AppState app{1024};
  app.engine.output = &output;
  app.engine.input = &input;
  app.engine.clock = &clock;
  app.engine.ticker = &ticker;
  app.engine.uiPost = &posts;
  app.transport.metronomeOn = 0;

  // The probe's output is the one input device; our own ports are not listed.
  const auto entries = listInputDevices(&input);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name.find("probe"), 0u);
  EXPECT_EQ(entries[1].name, "pc keyboard");

  startUpMidiDevices(app, ui);
  ASSERT_EQ(app.transport.devicesReady, 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(app.transport.inputDevice, 0);

  // Played notes arrive, after the channel programs.
  app.channelPrograms[2] = 33;
  fill(app.store.songEvents, "0:92 3C 64, 20:82 3C 00");
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    playSong(app, ui);
    arrived = probe.receive({0xC2, 33}, 2s) && probe.receive({0x92, 0x3C, 0x64}, 2s);
    stopSong(app, ui);
  }
  EXPECT_TRUE(arrived);

  // Notes sent in are recorded on the current channel and echoed on it.
  app.selection.currentChannel = 4;
  app.transport.echoMidiIn = 1;
  recordSong(app, ui);
  auto recordedCount = [&] {
    std::lock_guard lock(app.engine.recordLock);
    return app.store.insertBuffer.count;
  };
  bool recorded = false;
  for (int attempt = 0; attempt < 3 && !recorded; ++attempt) {
    const std::vector<unsigned char> noteOn{0x91, 0x40, 0x50};  // channel 2
    probe.out.sendMessage(&noteOn);
    recorded = waitFor([&] { return recordedCount() > 0; }, 2s);
  }
  ASSERT_TRUE(recorded);
  EXPECT_TRUE(probe.receive({0x94, 0x40, 0x50}, 2s));

  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  EXPECT_EQ(ui.questions.size(), 1u);
  ASSERT_GE(app.store.songEvents.count, 3);
  bool kept = false;
  for (const TimedMessage& e : app.store.songEvents) kept = kept || e.message == 0x504094;
  EXPECT_TRUE(kept);

  shutDownMidiDevices(app);
  posts.drain();
}

// The threads of the real-port path at once: the player's thread sends a long song while
// the input thread records and echoes the notes sent in (the thread sanitizer build runs this).
TEST_F(MidiPortsEndToEnd, RecordingEchoesInputWhileTheSongPlays) {
  Probe probe;
  SteadyClock clock;
  RtMidiOutputPort output(MidiService::JackOnly);
  RtMidiInputPort input(clock, MidiService::JackOnly);
  ThreadTickDriver ticker;
  QueuePost posts;
  FakeUserInterface ui;
  AppState app{1024};
  app.engine.output = &output;
  app.engine.input = &input;
  app.engine.clock = &clock;
  app.engine.ticker = &ticker;
  app.engine.uiPost = &posts;
  app.transport.metronomeOn = 0;
  startUpMidiDevices(app, ui);
  ASSERT_EQ(app.transport.devicesReady, 1);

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
  EXPECT_TRUE(probe.receive({0x92, 0x3C, 0x64}, 2s));

  // Notes sent in on channel 2 come back on the current channel between the song's notes.
  int echoed = 0;
  for (unsigned char key = 0x40; key < 0x45; ++key) {
    const std::vector<unsigned char> noteOn{0x91, key, 0x50};
    for (int attempt = 0; attempt < 3; ++attempt) {
      probe.out.sendMessage(&noteOn);
      if (probe.receive({0x94, key, 0x50}, 1s)) {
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

  shutDownMidiDevices(app);
  posts.drain();
}

// Whatever audio this machine has, an audio driver that cannot start stands for none.
TEST_F(MidiPortsEndToEnd, WithoutAnAudioOutputTheDefaultOutputIsTheFirstMidiPort) {
  Probe probe;
  DefaultOutput output(MidiService::JackOnly, {"no-such-driver"});
  ASSERT_TRUE(output.open());
  EXPECT_FALSE(output.usesBuiltInSynth());
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    output.send(0x403C95);
    arrived = probe.receive({0x95, 0x3C, 0x40}, 2s);
  }
  EXPECT_TRUE(arrived);
  output.close();
}

}  // namespace
}  // namespace sonvel::test
