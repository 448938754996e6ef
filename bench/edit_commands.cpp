// Every editing command on a large song, against one plain copy of the song array measured in
// the same run (CopySong). Two song sizes show how each command grows with the song.
//
//   bench_edit_commands --benchmark_format=json > out.json
//
// Compare each command's median (cpu_time: the machine is shared) with CopySong's median at
// the same size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuickRun.h"
#include "edit/Clipboard.h"
#include "edit/Deletions.h"
#include "edit/Inserts.h"
#include "edit/KeyboardEdits.h"
#include "edit/Transforms.h"

namespace sonvel {
namespace {

// A dense four-channel song: a note every 3 ms with lengths of 40 to 440 ms, and a control
// change every 16 notes. Truncated to count events.
std::vector<TimedMessage> makeSong(int32_t count) {
  std::vector<TimedMessage> events;
  events.reserve(static_cast<size_t>(count) + 16);
  // Each pass adds a note-on and a note-off, plus a control change when i is a multiple of 16. The
  // loop checks the size before each pass, so it ends at most two events past count. The extra 16
  // of reserve keeps those events from forcing a regrowth.
  for (uint32_t i = 0; static_cast<int32_t>(events.size()) < count; ++i) {
    // Events are 3 ms apart by index: i = 10 starts at 30 ms.
    const auto time = static_cast<int32_t>(3 * i);
    // The channel cycles 0 to 3, and the key runs from 36 to 83: for i = 10 the channel is 2 and
    // the key is 36 + 70 % 48 = 58.
    const uint32_t channel = i % 4, key = 36 + (i * 7) % 48;
    events.push_back({time, packMessage(0x90 + channel, key, 40 + i % 80)});
    // The note-off comes 40 to 439 ms after its note-on: for i = 10, (10 * 37) % 400 = 370, so the
    // note-off is at 30 + 40 + 370 = 440 ms.
    events.push_back(
        {time + 40 + static_cast<int32_t>((i * 37) % 400), packMessage(0x80 + channel, key, 0)});
    if (i % 16 == 0) events.push_back({time, packMessage(0xB0 + channel, 7, i % 128)});
  }
  // The sort is stable, so at equal times the generation order holds: a note-on stays ahead of the
  // control change pushed after it.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  // Truncating after the sort keeps the earliest count events, so notes whose offs fall late lose
  // their note-offs.
  events.resize(static_cast<size_t>(count));
  return events;
}

// Holds one size's song and everything the commands touch. It lives across all commands of that
// size, so only reset() separates one timed run from the next.
struct Bench {
  // Every page of the four arrays is touched once here, so no command pays for first touches.
  explicit Bench(int32_t count) : pristine(makeSong(count)) {
    // The whole capacity is written, not just count, because commands may write past the song's
    // current length.
    for (EventArray* array :
         {&store.insertBuffer, &store.clipboard, &store.playBuffer, &store.songEvents}) {
      std::fill(array->data(), array->data() + array->capacity(), TimedMessage{0, 0});
    }
  }

  // The song as generated, the middle half of its time selected on channel index 0.
  void reset() {
    EventArray& song = store.songEvents;
    // This needs songEvents to hold at least pristine.size() events, since nothing here checks its
    // capacity.
    std::copy(pristine.begin(), pristine.end(), song.begin());
    song.count = static_cast<int32_t>(pristine.size());
    // pristine must not be empty. Integer division truncates: last = 1001 gives a selection from
    // 250 to 750.
    const int32_t last = pristine.back().time;
    selection.selectionStart = last / 4;
    selection.selectionEnd = last / 4 * 3;
    selection.selectionLeft = 0;
    selection.selectionRight = 7 * 127;
    selection.currentChannel = 0;
    // The selection marks are rebuilt by the store's own rule, so each command starts from the
    // state a user selection would leave.
    selectInRectangle(store, selection);
  }

  std::vector<TimedMessage> pristine;
  EventStore store;
  Selection selection;
  SongTiming timing;
  RandomState random;
  StepPattern pattern{};
};

// One Bench is cached. It is rebuilt only when the requested size differs from the cached song's
// length.
Bench& benchFor(int32_t count) {
  static std::unique_ptr<Bench> bench;
  if (!bench || static_cast<int32_t>(bench->pristine.size()) != count) {
    // The old Bench is freed before the new one is built, so two large stores never exist at once.
    bench.reset();
    bench = std::make_unique<Bench>(count);
  }
  return *bench;
}

using Step = std::function<void(Bench&)>;

struct Command {
  const char* name;
  Step prepare;  // untimed, after the song is reset
  Step run;      // timed
};

// Selects one measure from the selection's start and copies it to the clipboard. It then selects
// the full original rectangle again, so pasteRepeating repeats that measure across the whole
// selection.
void copyFirstMeasure(Bench& b) {
  Selection measure = b.selection;
  measure.selectionEnd = measure.selectionStart + b.timing.measureLength();
  selectInRectangle(b.store, measure);
  copySelection(b.store, measure);
  selectInRectangle(b.store, b.selection);
}

// This is built once on first call and shared by every registration and run.
const std::vector<Command>& commands() {
  static const std::vector<Command> all = {
      {"CopySong", nullptr, [](Bench& b) { b.store.playBuffer.copyFrom(b.store.songEvents); }},
      // The store's merge of two events: the floor of every insert-type command.
      {"MergeTwoEvents",
       [](Bench& b) {
         b.store.insertBuffer.count = 2;
         b.store.insertBuffer[0] = {0, packMessage(0xB0, 64, 127)};
         b.store.insertBuffer[1] = {1000, packMessage(0xB0, 64, 0)};
       },
       [](Bench& b) { mergeAtOffset(b.store, b.selection.selectionStart); }},
      {"SelectInRectangle", nullptr, [](Bench& b) { selectInRectangle(b.store, b.selection); }},
      {"Copy", nullptr, [](Bench& b) { copySelection(b.store, b.selection); }},
      {"Cut", nullptr, [](Bench& b) { cutSelection(b.store, b.selection); }},
      {"Paste", [](Bench& b) { copySelection(b.store, b.selection); },
       [](Bench& b) { pasteClipboard(b.store, b.selection); }},
      {"PasteTransposed", [](Bench& b) { copySelection(b.store, b.selection); },
       [](Bench& b) { pasteTransposed(b.store, b.selection, 5); }},
      {"PasteScaledVelocity", [](Bench& b) { copySelection(b.store, b.selection); },
       [](Bench& b) { pasteScaledVelocity(b.store, b.selection, 15); }},
      {"PasteRepeating", copyFirstMeasure,
       [](Bench& b) { pasteRepeating(b.store, b.selection, b.timing); }},
      {"AlignToGrid", nullptr, [](Bench& b) { alignToGrid(b.store, b.selection, 100); }},
      {"ModifyTranspose", nullptr,
       [](Bench& b) { modifyTranspose(b.store, b.selection, b.timing, 1000, 3); }},
      {"ModifyVolume", nullptr,
       [](Bench& b) { modifyVolume(b.store, b.selection, b.timing, 1000, 15); }},
      {"ReadStepPattern", nullptr,
       [](Bench& b) { readStepPattern(b.store, b.selection, b.timing, b.pattern); }},
      {"ApplyStepPattern", nullptr,
       [](Bench& b) { applyStepPattern(b.store, b.selection, b.timing, b.pattern); }},
      {"Randomize", nullptr, [](Bench& b) { randomizeVelocities(b.store, b.selection, b.random); }},
      {"Detune", nullptr, [](Bench& b) { detune(b.store, b.selection, b.random); }},
      {"StepNotes", nullptr, [](Bench& b) { insertStepNotes(b.store, b.selection, 100); }},
      {"Sustain", nullptr,
       [](Bench& b) { insertControllerSpan(b.store, b.selection, CC_SUSTAIN); }},
      {"FadeIn", nullptr,
       [](Bench& b) { insertFade(b.store, b.selection, FadeDirection::Rising); }},
      {"Trill", nullptr, [](Bench& b) { insertTrill(b.store, b.selection, 100); }},
      {"Slides", nullptr, [](Bench& b) { insertSlides(b.store, b.selection, 800); }},
      {"MoveDown", nullptr, [](Bench& b) { moveSelectedNotes(b.store, b.selection, 100); }},
      {"ResizeShorter", nullptr, [](Bench& b) { resizeSelectedNotes(b.store, b.selection, -100); }},
      {"TransposeKey", nullptr, [](Bench& b) { transposeSelectedNotes(b.store, 1); }},
      {"InsertNote", nullptr, [](Bench& b) { insertNoteAtSelection(b.store, b.selection); }},
      {"DeleteControlChanges", nullptr,
       [](Bench& b) { deleteKindInRange(b.store, b.selection, 0xB0); }},
      {"DeleteWholeChannel", nullptr, [](Bench& b) { deleteCurrentChannel(b.store, b.selection); }},
      {"DeleteMeasure", nullptr, [](Bench& b) { deleteTimeRange(b.store, b.selection); }},
      {"InsertMeasure", nullptr, [](Bench& b) { insertTimeGap(b.store, b.selection); }},
  };
  return all;
}

void runCommand(benchmark::State& state, const Command& command) {
  Bench& b = benchFor(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Resetting the song and running prepare stay outside the timing, so each timed run sees the
    // same song and selection no matter what the previous run changed.
    state.PauseTiming();
    b.reset();
    if (command.prepare) command.prepare(b);
    state.ResumeTiming();
    command.run(b);
    // This forces the command's writes to memory, so the compiler cannot drop work whose result is
    // never read.
    benchmark::ClobberMemory();
  }
}

}  // namespace
}  // namespace sonvel

int main(int argc, char** argv) {
  // Sizes outer, commands inner: each size's song is generated once.
  const bool quick = sonvel::bench::quickRun();
  // A quick run uses one 2000-event song. A full run uses two sizes, so a command's time can be
  // compared with CopySong's as the song grows fourfold.
  const std::vector<int64_t> sizes =
      quick ? std::vector<int64_t>{2000} : std::vector<int64_t>{250000, 1000000};
  for (int64_t size : sizes) {
    for (const sonvel::Command& command : sonvel::commands()) {
      // Each command is registered once per size. Five repetitions of five iterations each give
      // every reported median five samples. Because only aggregates are reported, the individual
      // repetitions are not printed.
      benchmark::RegisterBenchmark(command.name, sonvel::runCommand, command)
          ->Arg(size)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(quick ? 1 : 5)
          ->Repetitions(quick ? 1 : 5)
          ->ReportAggregatesOnly(true);
    }
  }
  // Flags such as --benchmark_format are parsed only here, after the registrations they apply to.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
