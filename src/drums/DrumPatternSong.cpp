#include "drums/DrumPatternSong.h"

#include <algorithm>
#include <cstring>

#include "data/NameTables.h"

namespace sonvel {

namespace {

// The note-off of key 32 on channel 10 that marks the end of the last measure.
constexpr uint32_t PATTERN_SONG_END = 0x2089;

using Grid = uint8_t[DRUM_STEPS][DRUM_INSTRUMENTS];

// Stores the work grid: the first equal bank pattern, else the next free one, else pattern 0.
// Returns the pattern's number.
int storePattern(DrumBank& bank, int& patternsInUse, const Grid& work) {
  for (int n = 0; n < patternsInUse; ++n) {
    if (std::memcmp(bank.drumPatterns[n].grid, work, sizeof(Grid)) == 0) return n;
  }
  if (patternsInUse == DRUM_PATTERNS) return 0;
  std::memcpy(bank.drumPatterns[patternsInUse].grid, work, sizeof(Grid));
  return patternsInUse++;
}

void appendPatternChar(DrumBank& bank, int n) {
  const size_t length = std::strlen(bank.songPattern);
  if (length >= MAX_SONG_PATTERN_LENGTH) return;
  bank.songPattern[length] = patternCharOf(n);
  bank.songPattern[length + 1] = '\0';
}

}  // namespace

int patternNumberOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'V') return c - 'A' + 10;
  return -1;
}

char patternCharOf(int n) {
  return static_cast<char>(n < 10 ? '0' + n : 'A' + n - 10);
}

void buildPatternSong(EventStore& store, const DrumBank& bank, const SongTiming& timing) {
  EventArray& out = store.playBuffer;
  out.count = 0;
  const int32_t measure = timing.measureLength();
  const int steps = std::clamp(timing.stepsPerMeasure, 0, DRUM_STEPS);
  int32_t measures = 0;
  for (const char* c = bank.songPattern; c < std::end(bank.songPattern) && *c != '\0'; ++c) {
    const int n = patternNumberOf(*c);
    if (n < 0) continue;
    const int32_t start = measures * measure;
    const DrumPattern& pattern = bank.drumPatterns[n];
    for (int s = 0; s < steps; ++s) {
      for (int k = 0; k < DRUM_INSTRUMENTS; ++k) {
        const uint8_t velocity = pattern.grid[s][k];
        if (velocity == 0) continue;
        out.appendLimited({start + timing.timeOfStep(s),
                           packMessage(0x99, static_cast<uint32_t>(drumKeys[k]), velocity)});
      }
    }
    ++measures;
  }
  out.appendLimited({measures * measure - 1, PATTERN_SONG_END});
}

bool writePatternsIntoSong(EventStore& store, const DrumBank& bank, const SongTiming& timing) {
  buildPatternSong(store, bank, timing);
  copyPlayBufferToInsert(store);
  // Decide before deleting: a refused merge must find the drum channel still in the song.
  const int64_t kept =
      std::count_if(store.songEvents.begin(), store.songEvents.end(),
                    [](const TimedMessage& e) { return channelOf(e.message) != DRUM_CHANNEL; });
  if (kept + store.insertBuffer.count > store.capacity) return false;
  deleteChannel(store, DRUM_CHANNEL);
  return mergeAtOffset(store, 0);
}

void derivePatternsFromSong(DrumBank& bank, const SongTiming& timing, const EventStore& store) {
  const int16_t stepCount = static_cast<int16_t>(timing.beatsPerMeasure * 8);
  const int32_t stepTime = timing.msPerStep;
  std::memset(bank.songPattern, 0, sizeof bank.songPattern);
  for (DrumPattern& pattern : bank.drumPatterns) {
    std::memset(&pattern, 0, sizeof pattern);
    pattern.stepCount = stepCount;
    pattern.stepTime = static_cast<int16_t>(stepTime);
  }
  // A file's division can leave no whole millisecond per step; then there is no grid to cut.
  if (stepTime <= 0 || store.songEvents.count == 0) return;

  const int64_t measureLength = int64_t{timing.beatsPerMeasure} * stepTime * 8;
  const int lastStep = std::clamp(timing.stepsPerMeasure, 1, DRUM_STEPS) - 1;
  Grid work{};
  int patternsInUse = 0;
  int64_t measure = 0;
  int64_t nextMeasureStart = measureLength;  // no division for the events inside a measure
  for (const TimedMessage& event : store.songEvents) {
    if (event.time >= nextMeasureStart) {
      appendPatternChar(bank, storePattern(bank, patternsInUse, work));
      std::memset(work, 0, sizeof work);
      measure = event.time / measureLength;
      nextMeasureStart = (measure + 1) * measureLength;
    }
    const uint32_t message = event.message;
    if (channelOf(message) != DRUM_CHANNEL || !isSoundingNoteOn(message)) continue;
    // Rounded to the nearest step. A song whose tempo changes put an event before its
    // predecessor's measure lands on the measure's first step rather than outside the grid.
    const int64_t step = (event.time + stepTime / 2 - measure * measureLength) / stepTime;
    const int s = static_cast<int>(std::clamp<int64_t>(step, 0, lastStep));
    work[s][drumRowOfKey(data1Of(message))] = static_cast<uint8_t>(data2Of(message));
  }
}

}  // namespace sonvel
