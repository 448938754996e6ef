#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "app/AppState.h"
#include "app/DeviceCommands.h"
#include "app/TransportCommands.h"
#include "midiio/TickThread.h"
#include "platform/BuiltInSynth.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/Shell.h"
#include "support/SongText.h"

namespace sonvel::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uintmax_t BYTES_PER_SECOND =
    std::uintmax_t{48000} * 2 * 2;  // s16le stereo at 48 kHz

std::uintmax_t sizeOf(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// RMS of the recorded samples between two byte offsets, in 16-bit units.
double rmsBetween(const std::string& path, std::uintmax_t from, std::uintmax_t to) {
  std::ifstream in(path, std::ios::binary);
  from &= ~std::uintmax_t{3};
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<int16_t> samples((to - from) / 2);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * 2));
  samples.resize(static_cast<size_t>(in.gcount()) / 2);
  double sum = 0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// What the sound server holds queued of our one stream, in milliseconds (-1: no stream).
double queuedMilliseconds() {
  const std::string streams = runShell("pactl list sink-inputs").out;
  const std::string label = "Buffer Latency: ";
  const size_t at = streams.find(label);
  if (at == std::string::npos) return -1;
  return std::strtod(streams.c_str() + at + label.size(), nullptr) / 1000;
}

// A private sound server with a null sink, its monitor recorded to a file: what the built-in
// synthesizer plays through the server, as the server hears it.
TEST(SoundEndToEnd, ASongSoundsThroughTheAudioServerUntilStop) {
  ASSERT_TRUE(toolsOnPath({"pulseaudio", "pactl", "parec"}));
  const std::string dir = makeTempDir();
  const std::string socket = dir + "/native";
  setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  setenv("PULSE_RUNTIME_PATH", dir.c_str(), 1);
  setenv("PULSE_STATE_PATH", dir.c_str(), 1);
  ChildProcess server({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                       "-n", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                       "--load=module-null-sink sink_name=test rate=48000"});
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(waitFor(
      [] {
        return runCommand({"pactl", "info"}) == 0;
      },
      20s))
      << "the sound server did not start";

  const std::string capture = dir + "/capture.raw";
  ChildProcess recorder({"parec", "--device=test.monitor", "--format=s16le", "--rate=48000",
                         "--channels=2", "--raw", "--latency-msec=20"},
                        capture);
  // The recorder delivers its first bytes up to seconds after it starts.
  ASSERT_TRUE(waitFor([&] { return sizeOf(capture) > 0; }, 20s));

  BuiltInSynth synth;
  SteadyClock clock;
  ThreadTickDriver ticker;
  QueuePost posts;
  FakeUserInterface ui;
  AppState app{1024};
  app.engine.output = &synth;
  app.engine.clock = &clock;
  app.engine.ticker = &ticker;
  app.engine.uiPost = &posts;
  app.transport.inputDevice = PC_KEYBOARD_INPUT;
  app.transport.metronomeOn = 0;
  startUpMidiDevices(app, ui);
  ASSERT_EQ(app.transport.devicesReady, 1) << "the built-in synthesizer did not start";
  EXPECT_TRUE(ui.messages.empty());

  app.channelPrograms[0] = 19;  // an organ holds its notes at full level
  fill(app.store.songEvents, "0:90 3C 64, 0:90 43 64, 20000:80 3C 00, 20000:80 43 00");
  const auto beforePlay = sizeOf(capture);
  playSong(app, ui);
  std::this_thread::sleep_for(2s);
  // The stream queues what its buffering allows: 4 periods of 128 frames, 10.7 ms.
  const double queuedWhilePlaying = queuedMilliseconds();
  const auto beforeStop = sizeOf(capture);
  stopSong(app, ui);
  std::this_thread::sleep_for(1500ms);  // the server's latency and the reverb's tail
  const auto silenceFrom = sizeOf(capture);
  std::this_thread::sleep_for(1s);
  const auto silenceTo = sizeOf(capture);
  // By now the synthesizer rests; a note wakes it.
  synth.send(0x643C90);
  std::this_thread::sleep_for(1s);
  const auto wokenTo = sizeOf(capture);
  shutDownMidiDevices(app);

  // A machine that needs more buffering gets it from the settings: 4 periods of 2048 frames
  // (170 ms), of which the server keeps well over the small buffering's whole queue.
  BuiltInSynth buffered;
  buffered.setBuffers({2048, 4});
  ASSERT_TRUE(buffered.open());
  buffered.send(0x643C90);
  std::this_thread::sleep_for(1s);
  const double queuedWithLargerBuffers = queuedMilliseconds();
  buffered.close();
  recorder.stop();
  server.stop();

  ASSERT_GT(beforeStop, beforePlay + BYTES_PER_SECOND);
  ASSERT_GT(silenceTo, silenceFrom + BYTES_PER_SECOND / 2);
  const double during = rmsBetween(capture, beforePlay + BYTES_PER_SECOND / 2, beforeStop);
  const double after = rmsBetween(capture, silenceFrom, silenceTo);
  RecordProperty("rmsDuringNotes", std::to_string(during));
  RecordProperty("rmsAfterStop", std::to_string(after));
  EXPECT_GT(during, 100.0);
  EXPECT_LT(after, during / 100);
  EXPECT_GT(rmsBetween(capture, silenceTo, wokenTo), during / 4);
  EXPECT_GT(queuedWhilePlaying, 0.0);
  EXPECT_LT(queuedWhilePlaying, 15.0);
  EXPECT_GT(queuedWithLargerBuffers, 40.0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sonvel::test
