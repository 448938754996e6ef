// A full paint of the note view on a 1,000,000-event song: scrolled to the song's middle, and
// at the end of the scroll range, where the walk passes almost every event before it reaches the
// bottom row. The reference measured in the same run is the plain copy of a backdrop that
// every paint starts with.
//
//   bench_ui_paint --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Compare each paint's median with BackdropCopy's median.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <vector>

#include "app/AppState.h"
#include "ui/ViewCanvas.h"

namespace sonvel {
namespace {

constexpr int32_t SONG_EVENTS = 1000000;

// Eight channels of notes spread over the whole scroll range (4608 steps of 100 ms), a note
// every 3.7 ms with lengths of 50 to 450 ms, a controller every 8 notes and a pitch-wheel event
// every 16. Channel 0, shown, holds an eighth of them: about 50 notes per 100 rows.
void fillSong(AppState& app) {
  std::vector<TimedMessage> events;
  events.reserve(SONG_EVENTS + 16);
  for (uint32_t i = 0; static_cast<int32_t>(events.size()) < SONG_EVENTS; ++i) {
    const auto time = static_cast<int32_t>(i * 37 / 10);
    const uint32_t channel = i % 8, key = 24 + (i * 7) % 80;
    events.push_back({time, packMessage(0x90 + channel, key, 20 + i % 100)});
    events.push_back(
        {time + 50 + static_cast<int32_t>((i * 37) % 400), packMessage(0x80 + channel, key, 0)});
    if (i % 8 == 0) events.push_back({time, packMessage(0xB0 + channel, 7, i % 128)});
    if (i % 16 == 0) events.push_back({time, packMessage(0xE0 + channel, 0, i % 128)});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  events.resize(SONG_EVENTS);
  EventArray& song = app.store.songEvents;
  std::copy(events.begin(), events.end(), song.begin());
  song.count = SONG_EVENTS;
  app.selection.currentChannel = 0;
}

struct Fixture {
  Fixture() {
    buildBackdrops(canvas, loadViewFonts());
    fillSong(app);
  }
  AppState app;
  ViewCanvas canvas;
};

Fixture& fixture() {
  static Fixture shared;
  return shared;
}

void paintAt(benchmark::State& state, int32_t scrollStep) {
  Fixture& f = fixture();
  f.app.view.scrollStep = scrollStep;
  // A selection over the view, as after Select All, so the marks are drawn too.
  f.app.selection = {scrollStep * 100, (scrollStep + 512) * 100, 0, 896, 0};
  for (auto _ : state) {
    paintView(f.canvas, f.app, false, 0, f.app.view.playLineY);
    benchmark::DoNotOptimize(f.canvas.canvas.constBits());
  }
}

void PaintMiddle(benchmark::State& state) {
  paintAt(state, 2048);
}
void PaintEnd(benchmark::State& state) {
  paintAt(state, 4096);
}

void BackdropCopy(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.canvas.canvas = f.canvas.noteBackdrop;
    f.canvas.canvas.detach();
    benchmark::DoNotOptimize(f.canvas.canvas.constBits());
  }
}

BENCHMARK(BackdropCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintEnd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonvel

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
