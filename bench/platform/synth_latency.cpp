// How soon the built-in synthesizer answers, and what it costs at rest, through a private sound
// server with a null sink.
//
//   bench_platform_synth_latency [--notes=N] [--idle-seconds=S] [--period=FRAMES]
//                                [--periods=N] [--app=PATH]
//
// 1. Latency: records the sink's monitor in this process and plays N notes (default 20) from the
//    computer-keyboard instrument, each after a pause long enough for the synthesizer to fall
//    idle, so that every note is a first note after a pause. A note's latency runs from its
//    note-on leaving the keyboard instrument to the first of its samples the server plays (the
//    capture stream's own delay taken off). A silent gap inside a held note is a dropout.
// 2. Idle CPU over S seconds (default 30) of the whole program at rest: the window program at
//    PATH (started offscreen) when --app is given, else this process with the synthesizer open;
//    beside it, as the reference, the same synthesizer rendering without pause (the library's
//    own driver loop), measured the same way.
// Targets: median and p99 latency within 15 ms, no dropout, the idle program under 1% of a core.
// Exits 1 when a target is missed. A quick run (one note pair, one idle second) judges only
// that every note was heard.

#include <fluidsynth.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QuickRun.h"
#include "midiio/KeyboardInstrument.h"
#include "midiio/SoundFonts.h"
#include "midiio/VirtualKeys.h"
#include "platform/BuiltInSynth.h"
#include "platform/ChildProcess.h"

namespace {

using namespace sonvel;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::runCommand;
using test::waitFor;
using SteadyTime = std::chrono::steady_clock;

constexpr int RATE = 48000;
constexpr int CHUNK = 48;  // frames per capture read: 1 ms

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyTime::now().time_since_epoch())
      .count();
}

// The null sink's monitor, read 1 ms at a time on its own thread: the louder channel of every
// frame, and the steady-clock time at which the server played each chunk's last frame.
class MonitorCapture {
 public:
  bool start() {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, RATE, 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = sizeof(float) * 2 * CHUNK;
    int error = 0;
    stream_ = pa_simple_new(nullptr, "bench", PA_STREAM_RECORD, "test.monitor", "monitor", &spec,
                            nullptr, &attr, &error);
    if (!stream_) return false;
    thread_ = std::thread([this] { run(); });
    return true;
  }
  ~MonitorCapture() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    if (stream_) pa_simple_free(stream_);
  }
  size_t frames() {
    std::lock_guard guard(lock_);
    return level_.size();
  }
  // The loudest frame between the two times.
  float loudest(int64_t fromNs, int64_t toNs) {
    std::lock_guard guard(lock_);
    float most = 0;
    for (size_t i = 0; i < level_.size(); ++i) {
      const int64_t t = frameTime(i);
      if (t >= fromNs && t <= toNs) most = std::max(most, level_[i]);
    }
    return most;
  }
  // The first frame at or after time `fromNs` louder than `threshold`, and its time; false when
  // none before `toNs`.
  bool firstSound(int64_t fromNs, int64_t toNs, float threshold, int64_t& atNs) {
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < level_.size(); ++i) {
      const int64_t t = frameTime(i);
      if (t < fromNs) continue;
      if (t > toNs) break;
      if (level_[i] > threshold) {
        atNs = t;
        return true;
      }
    }
    return false;
  }
  // The time of the first run of at least `run` silent frames between the two times, or -1.
  int64_t gapAt(int64_t fromNs, int64_t toNs, int run) {
    std::lock_guard guard(lock_);
    int silent = 0;
    for (size_t i = 0; i < level_.size(); ++i) {
      const int64_t t = frameTime(i);
      if (t < fromNs) continue;
      if (t > toNs) break;
      silent = level_[i] == 0.0f ? silent + 1 : 0;
      if (silent >= run) return t;
    }
    return -1;
  }

 private:
  int64_t frameTime(size_t i) const {
    const size_t chunk = i / CHUNK;
    const auto fromEnd = static_cast<int64_t>(CHUNK - 1 - i % CHUNK);
    return chunkEndNs_[chunk] - fromEnd * 1000000000 / RATE;
  }
  void run() {
    std::vector<float> buffer(size_t{2} * CHUNK);
    while (running_) {
      int error = 0;
      if (pa_simple_read(stream_, buffer.data(), buffer.size() * sizeof(float), &error) < 0) {
        return;
      }
      const int64_t readAt = nowNs();
      const pa_usec_t delayUs = pa_simple_get_latency(stream_, &error);
      std::lock_guard guard(lock_);
      for (int f = 0; f < CHUNK; ++f) {
        level_.push_back(
            std::max(std::fabs(buffer[size_t{2} * f]), std::fabs(buffer[size_t{2} * f + 1])));
      }
      chunkEndNs_.push_back(readAt - static_cast<int64_t>(delayUs) * 1000);
    }
  }

  pa_simple* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> running_{true};
  std::mutex lock_;
  std::vector<float> level_;
  std::vector<int64_t> chunkEndNs_;
};

double percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

int64_t processCpuTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Fields after the command: state is field 3; utime and stime are fields 14 and 15.
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    fields.push_back(text.substr(at, space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  if (fields.size() < 13) return -1;
  return std::stoll(fields[11]) + std::stoll(fields[12]);
}

// The share of one core process pid used over the next `seconds`.
double cpuShareOf(int pid, int seconds) {
  const int64_t before = processCpuTicks(pid);
  const int64_t start = nowNs();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const int64_t used = processCpuTicks(pid) - before;
  const double wall = static_cast<double>(nowNs() - start) / 1e9;
  return static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
}

// The reference at rest: the same synthesizer and driver rendering every period, silence or not.
double renderingIdleShare(const SynthBuffers& buffers, int seconds) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", RATE);
  fluid_settings_setint(settings, "audio.period-size", buffers.periodSize);
  fluid_settings_setint(settings, "audio.periods", buffers.periodCount);
  fluid_settings_setstr(settings, "audio.driver", "pulseaudio");
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_synth_sfload(synth, findGmSoundFont().c_str(), 1);
  fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth);
  double share = -1;
  if (driver) {
    std::this_thread::sleep_for(2s);
    share = cpuShareOf(getpid(), seconds);
    delete_fluid_audio_driver(driver);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return share;
}

struct Options {
  int notes = bench::sizeFor(12, 1);
  int idleSeconds = bench::sizeFor(30, 1);
  SynthBuffers buffers;
  std::string app;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--notes=", 8) == 0) o.notes = std::max(1, std::atoi(a + 8));
    if (std::strncmp(a, "--idle-seconds=", 15) == 0) o.idleSeconds = std::max(1, std::atoi(a + 15));
    if (std::strncmp(a, "--period=", 9) == 0) o.buffers.periodSize = std::atoi(a + 9);
    if (std::strncmp(a, "--periods=", 10) == 0) o.buffers.periodCount = std::atoi(a + 10);
    if (std::strncmp(a, "--app=", 6) == 0) o.app = a + 6;
  }
  return o;
}

struct Latencies {
  std::vector<double> afterPause;    // ms, notes played while the synthesizer rested
  std::vector<double> whileRunning;  // ms, notes played while it was still running
  int dropouts = 0;
};

// Holds key for `holdMs`; the time of its note-on and of its note-off.
std::pair<int64_t, int64_t> playKey(MidiEngine& engine, TransportState& transport,
                                    EventStore& store, HeldKeyNotes& held, int key, int holdMs) {
  const int64_t on = nowNs();
  startKeyNote(engine, transport, store, held, 0, key, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  const int64_t off = nowNs();
  endKeyNote(engine, transport, store, held, 0, key, 0);
  return {on, off};
}

// Whether a run of silence shows inside a held note, and the note's latency by kind.
void measureNote(MonitorCapture& capture, int n, std::pair<int64_t, int64_t> onOff,
                 std::vector<double>& latencies, int& dropouts) {
  const auto [on, off] = onOff;
  const float before = capture.loudest(on - 20'000'000, on);
  int64_t soundAt = 0;
  if (!capture.firstSound(on - 2'000'000, off, std::max(1e-4f, 3 * before), soundAt)) {
    std::printf("note %d: no sound heard\n", n);
    ++dropouts;
    return;
  }
  latencies.push_back(static_cast<double>(soundAt - on) / 1e6);
  const int64_t gap = capture.gapAt(soundAt + 5'000'000, off, 24);
  if (gap >= 0) {
    std::printf("note %d: a gap %.1f ms after its first sound\n", n,
                static_cast<double>(gap - soundAt) / 1e6);
    ++dropouts;
  }
}

// Plays notes through the keyboard instrument, each after a pause long enough for the
// synthesizer to rest; then again while it runs, kept running by a faint held note on another
// channel (a note's start is where the sound rises well above that note).
Latencies measureLatency(BuiltInSynth& synth, MonitorCapture& capture, int notes) {
  MidiEngine engine;
  TransportState transport;
  EventStore store(64);
  HeldKeyNotes held;
  engine.output = &synth;
  engine.outputOpen = true;
  initKeyboardTable(transport);
  synth.send(0x13C0);    // an organ: its note holds at full level, so a gap shows
  synth.send(0x0207B1);  // channel 2 at the faintest volume but one
  Latencies result;
  for (int n = 0; n < notes; ++n) {
    std::this_thread::sleep_for(2500ms + std::chrono::milliseconds(n * 37 % 100));
    const auto rested = playKey(engine, transport, store, held, VK_Z, 300);
    std::this_thread::sleep_for(2500ms);
    synth.send(0x403091);  // the faint note
    std::this_thread::sleep_for(200ms);
    const auto running = playKey(engine, transport, store, held, VK_C, 300);
    synth.send(0x003091);
    std::this_thread::sleep_for(200ms);  // the capture catches up
    measureNote(capture, n, rested, result.afterPause, result.dropouts);
    measureNote(capture, n, running, result.whileRunning, result.dropouts);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const std::string dir = test::makeTempDir();
  const std::string socket = dir + "/native";
  setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  setenv("PULSE_RUNTIME_PATH", dir.c_str(), 1);
  setenv("PULSE_STATE_PATH", dir.c_str(), 1);
  ChildProcess server({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                       "-n", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                       "--load=module-null-sink sink_name=test rate=48000"});
  if (!server.started() || !waitFor([] { return runCommand({"pactl", "info"}) == 0; }, 20s)) {
    std::printf("the sound server did not start\n");
    return 1;
  }
  std::printf("buffers: period %d frames, %d periods\n", options.buffers.periodSize,
              options.buffers.periodCount);

  Latencies latencies;
  {
    MonitorCapture capture;
    if (!capture.start() || !waitFor([&] { return capture.frames() > 0; }, 20s)) {
      std::printf("the monitor cannot be recorded\n");
      return 1;
    }
    BuiltInSynth synth;
    synth.setBuffers(options.buffers);
    if (!synth.open()) {
      std::printf("the synthesizer did not start\n");
      return 1;
    }
    latencies = measureLatency(synth, capture, options.notes);
  }

  double idle = -1;
  if (!options.app.empty()) {
    // The program's own folders, so that it finds no settings or recovery copies of the user.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"}) {
      setenv(name, dir.c_str(), 1);
    }
    ChildProcess app({options.app});
    std::this_thread::sleep_for(5s);  // start-up, then the synthesizer's tail after it
    idle = app.running() ? cpuShareOf(app.pid(), options.idleSeconds) : -1;
  } else {
    BuiltInSynth synth;
    synth.setBuffers(options.buffers);
    if (synth.open()) {
      std::this_thread::sleep_for(3s);
      idle = cpuShareOf(getpid(), options.idleSeconds);
    }
  }
  const double reference = renderingIdleShare(options.buffers, options.idleSeconds);
  server.stop();

  if (latencies.afterPause.empty() || latencies.whileRunning.empty()) {
    std::printf("no note was heard\n");
    return 1;
  }
  bool met = true;
  auto check = [&](bool ok, const char* what) {
    std::printf("%s: %s\n", what, ok ? "met" : "MISSED");
    met = met && ok;
  };
  for (const auto& [what, values] : {std::pair{"after a pause", latencies.afterPause},
                                     std::pair{"while running", latencies.whileRunning}}) {
    const double p50 = percentile(values, 0.5), p99 = percentile(values, 0.99);
    std::printf("note-on to sound %s (ms): p50 %.2f  p99 %.2f  min %.2f  max %.2f  (%zu notes)\n",
                what, p50, p99, percentile(values, 0), percentile(values, 1), values.size());
    check(p50 <= 15.0 && p99 <= 15.0, "  median and p99 <= 15 ms");
  }
  std::printf("dropouts: %d\n", latencies.dropouts);
  std::printf("idle CPU over %d s: %s %.2f%% of a core; reference (rendering silence) %.2f%%\n",
              options.idleSeconds, options.app.empty() ? "this process" : "the program", idle * 100,
              reference * 100);
  check(latencies.dropouts == 0, "no dropouts");
  if (bench::quickRun()) return 0;
  check(idle >= 0 && idle < 0.01, "idle program < 1% of a core");
  return met ? 0 : 1;
}
