// The undo history on a 1,000,000-event song: a step pushed (the song changed in every chunk,
// the worst case, and in one note, the common one), undone and redone, against one plain copy
// of the song array measured in the same run (CopySong).
//
//   bench_undo_history --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Compare each median (cpu_time: the machine is shared) with CopySong's median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "QuickRun.h"
#include "app/AppState.h"
#include "app/UndoSteps.h"

namespace sonvel {
namespace {

const int32_t SONG_EVENTS = bench::sizeFor(1000000, 20000);

// Four channels of notes, one every 3 ms with lengths of 40 to 440 ms.
std::vector<TimedMessage> makeSong(int32_t shift) {
  std::vector<TimedMessage> events;
  events.reserve(SONG_EVENTS + 2);
  for (uint32_t i = 0; static_cast<int32_t>(events.size()) < SONG_EVENTS; ++i) {
    const auto time = static_cast<int32_t>(3 * i) + shift;
    const uint32_t channel = i % 4, key = 36 + (i * 7) % 48;
    events.push_back({time, packMessage(0x90 + channel, key, 40 + i % 80)});
    events.push_back(
        {time + 40 + static_cast<int32_t>((i * 37) % 400), packMessage(0x80 + channel, key, 0)});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  events.resize(SONG_EVENTS);
  return events;
}

struct Bench {
  Bench() : songs{makeSong(0), makeSong(1)} {
    for (EventArray* array : {&app.store.playBuffer, &app.store.songEvents}) {
      std::fill(array->data(), array->data() + array->capacity(), TimedMessage{0, 0});
    }
    load(0);
    startFreshHistory(app);
    beginUndoStep(app);
  }
  bool holds(int which) const {
    const EventArray& song = app.store.songEvents;
    return song.count == SONG_EVENTS &&
           std::equal(song.begin(), song.end(), songs[which].begin(),
                      [](const TimedMessage& a, const TimedMessage& b) {
                        return a.time == b.time && a.message == b.message;
                      });
  }
  void load(int which) {
    const std::vector<TimedMessage>& song = songs[which];
    std::copy(song.begin(), song.end(), app.store.songEvents.begin());
    app.store.songEvents.count = SONG_EVENTS;
  }

  AppState app;
  std::vector<TimedMessage> songs[2];
};

Bench& bench() {
  static Bench shared;
  return shared;
}

void CopySong(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.app.store.playBuffer.copyFrom(b.app.store.songEvents);
    benchmark::DoNotOptimize(b.app.store.playBuffer.data());
  }
}

// Every event's time differs between the two songs: each push copies the whole song.
void PushWholeSongChange(benchmark::State& state) {
  Bench& b = bench();
  int which = 0;
  for (auto _ : state) {
    state.PauseTiming();
    which = 1 - which;
    b.load(which);
    state.ResumeTiming();
    closeUndoStep(b.app);
  }
}

// One note's velocity changes: the push compares the song and copies one chunk.
void PushOneNoteChange(benchmark::State& state) {
  Bench& b = bench();
  uint32_t velocity = 1;
  for (auto _ : state) {
    state.PauseTiming();
    TimedMessage& note = b.app.store.songEvents[SONG_EVENTS / 2];
    note.message = (note.message & 0xFFFFu) | ((velocity++ % 127 + 1) << 16);
    state.ResumeTiming();
    closeUndoStep(b.app);
  }
}

// Two songs that differ in every event, the second one step after the first.
UndoHistory& historyOfTwoSongs(Bench& b) {
  b.load(0);
  startFreshHistory(b.app);
  beginUndoStep(b.app);
  b.load(1);
  closeUndoStep(b.app);
  return b.app.store.history;
}

void UndoWholeSongChange(benchmark::State& state) {
  Bench& b = bench();
  UndoHistory& history = historyOfTwoSongs(b);
  for (auto _ : state) {
    history.undo(songParts(b.app));
    state.PauseTiming();
    if (!b.holds(0)) state.SkipWithError("Undo did not restore the song before the change");
    history.redo(songParts(b.app));
    state.ResumeTiming();
  }
}

void RedoWholeSongChange(benchmark::State& state) {
  Bench& b = bench();
  UndoHistory& history = historyOfTwoSongs(b);
  for (auto _ : state) {
    state.PauseTiming();
    history.undo(songParts(b.app));
    state.ResumeTiming();
    history.redo(songParts(b.app));
    state.PauseTiming();
    if (!b.holds(1)) state.SkipWithError("Redo did not restore the changed song");
    state.ResumeTiming();
  }
}

BENCHMARK(CopySong)->Unit(benchmark::kMillisecond);
BENCHMARK(PushWholeSongChange)->Unit(benchmark::kMillisecond);
BENCHMARK(PushOneNoteChange)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoWholeSongChange)->Unit(benchmark::kMillisecond);
BENCHMARK(RedoWholeSongChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sonvel

BENCHMARK_MAIN();
