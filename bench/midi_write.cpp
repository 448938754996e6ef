// Save as against File > Open on the same 1,000,000-event song: writing should take at most
// twice as long as reading the written file back. Compare the medians of
//   bench_midi_write --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "QuickRun.h"
#include "app/AppState.h"
#include "app/OpenCommand.h"
#include "midifile/MidiFileWriter.h"

namespace {

using namespace sonvel;

const int32_t SONG_EVENTS = sonvel::bench::sizeFor(1000000, 2000);

struct Silent : MessageSink {
  void showMessage(const UserMessage&) override {}
};

// 500,000 notes spread over the sixteen channels, one to three milliseconds apart, with a
// controller every so often: the mix of a long multi-track song.
std::unique_ptr<AppState> makeSong() {
  auto app = std::make_unique<AppState>();
  EventArray& song = app->store.songEvents;
  uint32_t seed = 12345;
  int32_t time = 0;
  for (int32_t i = 0; i < SONG_EVENTS; i += 2) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t channel = (seed >> 16) & 0x0F;
    const uint32_t key = 36 + ((seed >> 20) % 48);
    const uint32_t kind = (i % 64 == 0) ? 0xB0 : 0x90;
    song[i] = {time, packMessage(kind + channel, key, 100)};
    song[i + 1] = {time + 1 + static_cast<int32_t>((seed >> 8) % 3),
                   packMessage(0x80 + channel, key, 0)};
    time += 1 + static_cast<int32_t>((seed >> 12) % 3);
  }
  song.count = SONG_EVENTS;
  return app;
}

std::string benchPath() {
  return (std::filesystem::temp_directory_path() /
          ("sonvel-bench-" + std::to_string(::getpid()) + ".mid"))
      .string();
}

void BM_SaveAs(benchmark::State& state) {
  auto app = makeSong();
  const std::string path = benchPath();
  Silent silent;
  for (auto _ : state) {
    if (!writeMidiFile(path, app->store, app->timing, app->channelPrograms, silent))
      state.SkipWithError("the file could not be written");
  }
  std::remove(path.c_str());
  state.counters["events"] = SONG_EVENTS;
}

void BM_OpenWritten(benchmark::State& state) {
  auto app = makeSong();
  const std::string path = benchPath();
  Silent silent;
  writeMidiFile(path, app->store, app->timing, app->channelPrograms, silent);
  for (auto _ : state) {
    if (openSong(*app, silent, path) != ReadStatus::Read)
      state.SkipWithError("the file was not read");
  }
  if (app->store.songEvents.count != SONG_EVENTS) state.SkipWithError("events were lost");
  std::remove(path.c_str());
  state.counters["events"] = SONG_EVENTS;
}

BENCHMARK(BM_SaveAs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWritten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
