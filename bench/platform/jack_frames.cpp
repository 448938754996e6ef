// Frame accuracy of our JACK ports through a private JACK server (dummy backend).
//
//   bench_platform_jack_frames [--notes=N]   (default 200 notes; 10 in a quick run)
//
// At 256 and at 2048 frames per period: the player plays a song of N notes with irregular
// spacing (each note-off 5 ms after its note-on) through our JACK output into a capture client,
// which records the absolute frame of every message; the spacing of consecutive messages is
// compared with the song's. Then, at 2048 frames per period, a sender client writes two note-ons
// 480 frames (10 ms) apart within one period into our JACK input, twenty times, and the stamps
// our input gives them are compared. Targets: every spacing within 0.1 ms of the song's at both
// sizes; the input's stamps 10 ms apart within 0.1 ms. Exits 1 when a target is missed; a quick
// run judges only that every message arrived.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QuickRun.h"
#include "midiio/Player.h"
#include "midiio/TickThread.h"
#include "model/EventStore.h"
#include "platform/ChildProcess.h"
#include "platform/JackClient.h"
#include "platform/JackMidiPorts.h"

namespace {

using namespace sonvel;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::runCommand;
using test::waitFor;

constexpr double FRAMES_PER_MS = 48.0;

// The player's output: our JACK output port.
class JackOutput : public MidiOutput {
 public:
  explicit JackOutput(JackMidiOutPort& port) : port_(port) {}
  bool open() override { return true; }
  void send(uint32_t message) override { port_.send(message); }
  void sendAt(uint32_t message, uint64_t dueUs) override { port_.sendAt(message, dueUs); }
  void close() override {}

 private:
  JackMidiOutPort& port_;
};

struct Received {
  jack_nframes_t frame;
  uint32_t message;
};

// A client of its own: a MIDI input that records the absolute frame of every message, and a
// MIDI output that writes two note-ons 480 frames apart into one period when asked.
class ProbeClient {
 public:
  bool open() {
    client_ = jack_client_open("probe", JackNoStartServer, nullptr);
    if (!client_) return false;
    in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    received_ = jack_ringbuffer_create(1 << 20);
    jack_set_process_callback(client_, &ProbeClient::process, this);
    return in_ && out_ && jack_activate(client_) == 0;
  }
  ~ProbeClient() {
    if (client_) jack_client_close(client_);
    if (received_) jack_ringbuffer_free(received_);
  }
  void sendPair() { pairWanted_ = true; }
  bool pairSent() const { return !pairWanted_; }
  std::vector<Received> drain() {
    std::vector<Received> out;
    Received r{};
    while (jack_ringbuffer_read_space(received_) >= sizeof r) {
      jack_ringbuffer_read(received_, reinterpret_cast<char*>(&r), sizeof r);
      out.push_back(r);
    }
    return out;
  }

 private:
  static int process(jack_nframes_t frames, void* self) {
    auto& probe = *static_cast<ProbeClient*>(self);
    const jack_nframes_t first = jack_last_frame_time(probe.client_);
    void* in = jack_port_get_buffer(probe.in_, frames);
    const jack_nframes_t count = jack_midi_get_event_count(in);
    for (jack_nframes_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, in, i) != 0 || event.size == 0) continue;
      Received r{first + event.time, 0};
      for (size_t b = 0; b < event.size && b < 3; ++b)
        r.message |= uint32_t{event.buffer[b]} << (8 * b);
      jack_ringbuffer_write(probe.received_, reinterpret_cast<const char*>(&r), sizeof r);
    }
    void* out = jack_port_get_buffer(probe.out_, frames);
    jack_midi_clear_buffer(out);
    if (probe.pairWanted_ && frames > 480) {
      const jack_midi_data_t first[3] = {0x90, 0x3C, 0x40}, second[3] = {0x90, 0x3E, 0x40};
      jack_midi_event_write(out, 0, first, 3);
      jack_midi_event_write(out, 480, second, 3);
      probe.pairWanted_ = false;
    }
    return 0;
  }

  jack_client_t* client_ = nullptr;
  jack_port_t* in_ = nullptr;
  jack_port_t* out_ = nullptr;
  jack_ringbuffer_t* received_ = nullptr;
  std::atomic<bool> pairWanted_{false};
};

// A song of `notes` notes with irregular spacing: on at t, off at t + 5 ms.
std::vector<TimedMessage> irregularSong(int notes) {
  std::vector<TimedMessage> song;
  int32_t t = 50;
  for (int i = 0; i < notes; ++i) {
    const uint32_t key = 48 + static_cast<uint32_t>(i % 24);
    song.push_back({t, packMessage(0x90, key, 100)});
    song.push_back({t + 5, packMessage(0x80, key, 0)});
    t += 11 + (i * 7) % 23;  // 11 to 33 ms
  }
  return song;
}

struct Errors {
  double median, p99, max;  // ms
};

Errors summarise(std::vector<double> errors) {
  std::sort(errors.begin(), errors.end());
  auto at = [&](double q) {
    return errors[static_cast<size_t>(q * static_cast<double>(errors.size() - 1))];
  };
  return {at(0.5), at(0.99), errors.back()};
}

// Plays the song through our output into the probe; the spacing errors, or nothing when a
// message was lost.
bool measureOutput(const std::vector<TimedMessage>& song, JackClient& client, ProbeClient& probe,
                   Errors& errors) {
  JackMidiOutPort port(client, "out");
  if (!port.open() || !client.connect("Sonvel:out", "probe:in")) return false;
  JackOutput output(port);
  EventStore store(static_cast<int32_t>(song.size()) + 16);
  std::copy(song.begin(), song.end(), store.playBuffer.data());
  store.playBuffer.count = static_cast<int32_t>(song.size());
  SongTiming timing;
  SteadyClock clock;
  ThreadTickDriver ticks;
  MidiEngine engine;
  TransportState transport;
  engine.output = &output;
  engine.clock = &clock;
  engine.ticker = &ticks;
  transport.metronomeOn = 0;
  startPlayback(engine, transport, store, timing, 0);
  while (transport.playing) std::this_thread::sleep_for(20ms);
  ticks.join();
  std::this_thread::sleep_for(300ms);  // the last periods reach the probe
  std::vector<Received> got = probe.drain();
  // The song's messages come first; the player's silencing messages follow.
  if (got.size() < song.size()) {
    std::printf("  %zu of %zu messages arrived\n", got.size(), song.size());
    return false;
  }
  std::vector<double> spacingErrors;
  for (size_t i = 0; i < song.size(); ++i) {
    if (got[i].message != song[i].message) {
      std::printf("  message %zu is not the song's (lost or out of order)\n", i);
      return false;
    }
    if (i == 0) continue;
    const double heard = (static_cast<double>(got[i].frame) - got[i - 1].frame) / FRAMES_PER_MS;
    const double meant = song[i].time - song[i - 1].time;
    spacingErrors.push_back(std::fabs(heard - meant));
  }
  errors = summarise(spacingErrors);
  return true;
}

// Twenty pairs into our input; the differences of their stamps in ms.
std::vector<double> measureInput(JackClient& client, ProbeClient& probe) {
  JackMidiInPort port(client, "in");
  std::vector<double> gaps;
  if (!port.open() || !client.connect("probe:out", "Sonvel:in")) return gaps;
  std::mutex lock;
  std::vector<uint64_t> stamps;
  port.setReceiver([&](uint32_t, uint64_t atUs) {
    std::lock_guard guard(lock);
    stamps.push_back(atUs);
  });
  for (int pair = 0; pair < 20; ++pair) {
    probe.sendPair();
    waitFor([&] { return probe.pairSent(); }, 2s);
    std::this_thread::sleep_for(100ms);
  }
  std::this_thread::sleep_for(200ms);
  port.setReceiver(nullptr);
  std::lock_guard guard(lock);
  for (size_t i = 1; i < stamps.size(); i += 2) {
    gaps.push_back(static_cast<double>(stamps[i] - stamps[i - 1]) / 1000.0);
  }
  return gaps;
}

}  // namespace

int main(int argc, char** argv) {
  int notes = bench::sizeFor(200, 10);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--notes=", 8) == 0) notes = std::max(2, std::atoi(argv[i] + 8));
  }
  const std::vector<TimedMessage> song = irregularSong(notes);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);

  bool met = true;
  bool complete = true;
  auto check = [&](bool ok, const char* what) {
    std::printf("%s: %s\n", what, ok ? "met" : "MISSED");
    met = met && ok;
  };
  for (const int period : {256, 2048}) {
    const std::string name =
        "sonvel-bench-" + std::to_string(getpid()) + "-" + std::to_string(period);
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    ChildProcess server(
        {"jackd", "-n", name, "-r", "-d", "dummy", "-r", "48000", "-p", std::to_string(period)});
    if (!server.started() || runCommand({"jack_wait", "-w", "-t", "20"}) != 0) {
      std::printf("the JACK server did not start\n");
      return 1;
    }
    JackClient client("Sonvel");
    ProbeClient probe;
    if (!client.open() || !probe.open()) {
      std::printf("the clients could not join the server\n");
      return 1;
    }
    std::printf("%d frames per period (%.1f ms), %zu messages:\n", period, period / FRAMES_PER_MS,
                song.size());
    Errors errors{};
    if (!measureOutput(song, client, probe, errors)) {
      complete = false;
      continue;
    }
    std::printf("  spacing error (ms): median %.3f  p99 %.3f  max %.3f\n", errors.median,
                errors.p99, errors.max);
    check(errors.max <= 0.1, "  every spacing within 0.1 ms of the song's");
    if (period != 2048) continue;
    const std::vector<double> gaps = measureInput(client, probe);
    if (gaps.empty()) {
      complete = false;
      continue;
    }
    double worst = 0;
    for (double g : gaps) worst = std::max(worst, std::fabs(g - 10.0));
    std::printf(
        "  input: %zu pairs sent 10 ms apart in one period, stamped %.3f ms apart "
        "(worst %.3f ms off)\n",
        gaps.size(), summarise(gaps).median, worst);
    check(worst <= 0.1, "  input stamps 10 ms apart within 0.1 ms");
  }
  if (!complete) return 1;
  if (bench::quickRun()) return 0;
  return met ? 0 : 1;
}
