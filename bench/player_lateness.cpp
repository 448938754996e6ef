// The player's timing against a reference, and the cost of recording one message.
//
//   bench_player_lateness [--seconds=N]   (default 60; 1 in a quick run, which judges no target)
//
// Plays a dense song of N seconds with the real clock and tick thread into a port that stamps
// each message, and measures each event's lateness (sent time minus due time, the due time
// being the real start plus the event's time). A reference thread, at the same time, sleeps
// until each event's exact due time and "sends" it the same way. Targets: the player's median
// lateness at most the reference's plus 0.3 ms, its p99 at most the reference's plus 1 ms; the
// tick thread at most 2% of one core while playing; recordShortMessage under a microsecond.
// Exits 1 when a target is missed.

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "QuickRun.h"
#include "midiio/MidiEngine.h"
#include "midiio/Player.h"
#include "midiio/Recorder.h"
#include "midiio/TickThread.h"
#include "model/EventStore.h"

namespace {

using namespace sonvel;
using Clock = std::chrono::steady_clock;

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

int64_t threadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Stamps each message with the time it was sent; the first `capacity` messages are kept.
class StampingPort : public MidiOutput {
 public:
  explicit StampingPort(size_t capacity) : stamps_(capacity) {}
  bool open() override { return true; }
  void send(uint32_t) override {
    const size_t i = count_.fetch_add(1);
    if (i < stamps_.size()) stamps_[i] = nowNs();
  }
  void close() override {}
  const std::vector<int64_t>& stamps() const { return stamps_; }
  size_t sent() const { return count_; }

 private:
  std::vector<int64_t> stamps_;
  std::atomic<size_t> count_{0};
};

// The real tick thread, with the CPU time its ticks have used so far.
class MeasuredTicks : public TickDriver {
 public:
  void start(std::function<TickWait()> tick) override {
    inner_.start([this, tick = std::move(tick)] {
      if (firstCpu_ < 0) firstCpu_ = threadCpuNs();
      const TickWait wait = tick();
      lastCpu_ = threadCpuNs();
      return wait;
    });
  }
  void join() override { inner_.join(); }
  int64_t cpuNs() const { return lastCpu_ - firstCpu_; }

 private:
  ThreadTickDriver inner_;
  std::atomic<int64_t> firstCpu_{-1};
  std::atomic<int64_t> lastCpu_{0};
};

struct Summary {
  double p50, p99, max;  // ms
};

Summary summarise(std::vector<double> lateness) {
  std::sort(lateness.begin(), lateness.end());
  const auto last = static_cast<double>(lateness.size() - 1);
  auto at = [&](double q) { return lateness[static_cast<size_t>(q * last)]; };
  return {at(0.5), at(0.99), lateness.back()};
}

// A dense song: on average one event every 3 ms at random times, a few chords at equal times.
std::vector<TimedMessage> denseSong(int seconds) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> time(0, seconds * 1000 - 1);
  std::vector<TimedMessage> events(static_cast<size_t>(seconds) * 1000 / 3);
  for (auto& e : events) e = {time(random), packMessage(0x90, 60, 100)};
  std::sort(events.begin(), events.end(),
            [](const TimedMessage& a, const TimedMessage& b) { return a.time < b.time; });
  return events;
}

std::vector<double> latenessOf(const std::vector<TimedMessage>& song, const StampingPort& port,
                               int64_t start) {
  std::vector<double> lateness;
  for (size_t i = 0; i < song.size(); ++i) {
    lateness.push_back(static_cast<double>(port.stamps()[i] - start) / 1e6 - song[i].time);
  }
  return lateness;
}

// The player and the reference play the song at the same time, so that both meet the same load
// of the machine; both mostly sleep.
// False when the player did not send every event of the song.
bool measureLateness(const std::vector<TimedMessage>& song, Summary& player, Summary& reference,
                     double& cpuShare) {
  EventStore store(static_cast<int32_t>(song.size()) + 16);
  std::copy(song.begin(), song.end(), store.playBuffer.data());
  store.playBuffer.count = static_cast<int32_t>(song.size());
  SongTiming timing;
  StampingPort port(song.size());
  StampingPort referencePort(song.size());
  SteadyClock clock;
  MeasuredTicks ticks;
  MidiEngine engine;
  TransportState transport;
  engine.output = &port;
  engine.clock = &clock;
  engine.ticker = &ticks;
  transport.metronomeOn = 0;

  const int64_t referenceStart = nowNs();
  std::thread referenceThread([&] {
    const auto origin = Clock::time_point(std::chrono::nanoseconds(referenceStart));
    for (const TimedMessage& e : song) {
      std::this_thread::sleep_until(origin + std::chrono::milliseconds(e.time));
      referencePort.send(e.message);
    }
  });

  const int64_t start = nowNs();
  startPlayback(engine, transport, store, timing, 0);
  while (transport.playing) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int64_t wall = nowNs() - start;
  ticks.join();
  referenceThread.join();
  cpuShare = static_cast<double>(ticks.cpuNs()) / static_cast<double>(wall);
  // The player ends with its own silencing messages after the song's events.
  if (port.sent() < song.size()) {
    std::printf("the player sent %zu of the song's %zu events\n", port.sent(), song.size());
    return false;
  }
  player = summarise(latenessOf(song, port, start));
  reference = summarise(latenessOf(song, referencePort, referenceStart));
  return true;
}

// Nanoseconds per recordShortMessage call with echo off, median of five runs of 1M calls.
double recordCostNs() {
  EventStore store(1 << 20);
  MidiEngine engine;
  TransportState transport;
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const int calls = bench::sizeFor(1000000, 1000);
    const int64_t begin = nowNs();
    for (int i = 0; i < calls; ++i) {
      if (store.insertBuffer.count >= store.insertBuffer.capacity() - 2) {
        store.insertBuffer.count = 0;
      }
      recordShortMessage(engine, transport, store.insertBuffer, MIM_DATA, 0x403C93,
                         static_cast<uint32_t>(i));
    }
    runs.push_back(static_cast<double>(nowNs() - begin) / calls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = bench::sizeFor(60, 1);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seconds=", 10) == 0)
      seconds = std::max(1, std::atoi(argv[i] + 10));
  }
  const std::vector<TimedMessage> song = denseSong(seconds);
  std::printf("song: %d s, %zu events\n", seconds, song.size());

  double cpuShare = 0;
  Summary player{}, reference{};
  if (!measureLateness(song, player, reference, cpuShare)) return 1;
  const double recordNs = recordCostNs();

  std::printf("lateness (ms)   p50     p99     max\n");
  std::printf("player      %7.3f %7.3f %7.3f\n", player.p50, player.p99, player.max);
  std::printf("reference   %7.3f %7.3f %7.3f\n", reference.p50, reference.p99, reference.max);
  std::printf("tick thread CPU: %.3f%% of one core\n", cpuShare * 100);
  std::printf("recordShortMessage: %.1f ns per call\n", recordNs);

  // A quick run's timings mean nothing: they are shown, never judged.
  bool met = true;
  auto check = [&](bool ok, const char* what) {
    std::printf("%s: %s\n", what, ok ? "met" : "MISSED");
    met = met && (ok || bench::quickRun());
  };
  check(player.p50 <= reference.p50 + 0.3, "median lateness <= reference + 0.3 ms");
  check(player.p99 <= reference.p99 + 1.0, "p99 lateness <= reference + 1 ms");
  check(cpuShare <= 0.02, "tick thread <= 2% of one core");
  check(recordNs < 1000.0, "recordShortMessage < 1 us");
  return met ? 0 : 1;
}
