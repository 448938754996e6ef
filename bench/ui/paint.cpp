// A full paint of the note view on 1,000,000-event songs: scrolled to the song's middle, to its
// last page and to the end of the scroll range, once with every note ended, once with every
// note ended by a note-off of release velocity 0x40 (the common form in files), and once with
// none ended (a song of note-ons alone, where each visible note has to learn that it has no end).
// The reference measured in the same run is the plain copy of a backdrop that every paint
// starts with.
//
//   bench_ui_paint --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Compare each paint's median with BackdropCopy's median; a full paint stays under 5 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <vector>

#include "QuickRun.h"
#include "app/AppState.h"
#include "edit/Clipboard.h"
#include "ui/ViewCanvas.h"

namespace sonvel {
namespace {

const int32_t SONG_EVENTS = bench::sizeFor(1000000, 20000);

// Eight channels of notes, a note every 3.7 ms with lengths of 50 to 450 ms (about 28 minutes,
// 16,900 steps of 100 ms), a controller every 8 notes and a pitch-wheel event every 16. Channel
// 0, shown, holds an eighth of them: about 50 notes per 100 rows. Without ends the note-ons
// alone fill the million events.
enum class Ends { Silent, ReleaseVelocity, None };

void fillSong(AppState& app, Ends ends) {
  std::vector<TimedMessage> events;
  events.reserve(SONG_EVENTS + 16);
  for (uint32_t i = 0; static_cast<int32_t>(events.size()) < SONG_EVENTS; ++i) {
    const auto time = static_cast<int32_t>(i * 37 / 10);
    const uint32_t channel = i % 8, key = 24 + (i * 7) % 80;
    events.push_back({time, packMessage(0x90 + channel, key, 20 + i % 100)});
    if (ends != Ends::None) {
      const uint32_t release = ends == Ends::ReleaseVelocity ? 0x40 : 0;
      events.push_back({time + 50 + static_cast<int32_t>((i * 37) % 400),
                        packMessage(0x80 + channel, key, release)});
    }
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
  explicit Fixture(Ends ends) {
    buildBackdrops(canvas, loadViewFonts());
    fillSong(app, ends);
    markSongChanged(app.view, app.store, app.timing);
    // The index is built once after each change of the song, not in each paint.
    currentNoteEnds(app.view, app.store);
  }
  AppState app;
  ViewCanvas canvas;
};

Fixture& fixture(bool withEnds) {
  static Fixture ended(Ends::Silent);
  if (withEnds) return ended;
  static Fixture endless(Ends::None);
  return endless;
}
Fixture& releaseEndedFixture() {
  static Fixture releaseEnded(Ends::ReleaseVelocity);
  return releaseEnded;
}

enum class Place { Middle, LastPage, End };

void paintIn(benchmark::State& state, Fixture& f, Place place) {
  const int32_t maximum = scrollMaximum(f.app.store, f.app.timing);
  const int32_t scrollStep = place == Place::Middle     ? maximum / 2
                             : place == Place::LastPage ? maximum - 2 * SCROLL_PAGE
                                                        : maximum;
  f.app.view.scrollStep = scrollStep;
  // A selection over the view, as after Select All, so the marks are drawn too.
  f.app.selection = {scrollStep * 100, (scrollStep + SCROLL_PAGE) * 100, 0, PITCH_AXIS_WIDTH, 0};
  selectInRectangle(f.app.store, f.app.selection);
  for (auto _ : state) {
    paintView(f.canvas, f.app, false, 0, f.app.view.playLineY);
    benchmark::DoNotOptimize(f.canvas.canvas.constBits());
  }
  state.counters["scrollStep"] = scrollStep;
}

void paintAt(benchmark::State& state, bool withEnds, Place place) {
  paintIn(state, fixture(withEnds), place);
}
void PaintMiddleReleaseVelocityEnds(benchmark::State& state) {
  paintIn(state, releaseEndedFixture(), Place::Middle);
}
void PaintLastPageReleaseVelocityEnds(benchmark::State& state) {
  paintIn(state, releaseEndedFixture(), Place::LastPage);
}
void PaintEndReleaseVelocityEnds(benchmark::State& state) {
  paintIn(state, releaseEndedFixture(), Place::End);
}

void PaintMiddle(benchmark::State& state) {
  paintAt(state, true, Place::Middle);
}
void PaintLastPage(benchmark::State& state) {
  paintAt(state, true, Place::LastPage);
}
void PaintEnd(benchmark::State& state) {
  paintAt(state, true, Place::End);
}
void PaintLastPageNoEnds(benchmark::State& state) {
  paintAt(state, false, Place::LastPage);
}
void PaintEndNoEnds(benchmark::State& state) {
  paintAt(state, false, Place::End);
}

// Not a paint: the one rebuild of the note-end index that follows each change of the song.
void RebuildNoteEnds(benchmark::State& state) {
  Fixture& f = fixture(true);
  NoteEndIndex index;
  for (auto _ : state) {
    index.build(f.app.store.songEvents);
    benchmark::DoNotOptimize(index.endOf(0));
  }
}

void BackdropCopy(benchmark::State& state) {
  Fixture& f = fixture(true);
  for (auto _ : state) {
    f.canvas.canvas = f.canvas.noteBackdrop;
    f.canvas.canvas.detach();
    benchmark::DoNotOptimize(f.canvas.canvas.constBits());
  }
}

BENCHMARK(BackdropCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLastPage)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLastPageNoEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintEndNoEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintMiddleReleaseVelocityEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLastPageReleaseVelocityEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintEndReleaseVelocityEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildNoteEnds)->Unit(benchmark::kMillisecond);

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
