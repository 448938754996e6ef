// Reading large MIDI files: openSong against a reference reader written for speed.
//
// Inputs are generated deterministically: a format 1 file of 16 tracks with 62,500 channel
// events each (1,000,000 in all) and one of 128 tracks with 8,000 each. The reference reads the
// whole file at once, decodes each track into its own array and merges them in one k-way pass
// into the song, by the same order rule (same song; the bench checks it before timing).
//
//   bench_midi_read                      paired in-process timings, medians and ratios
//   bench_midi_read --write-inputs DIR   writes read16.mid and read128.mid (for whole-process
//                                        timing of `sonvel-cli run` with an `open FILE` line)
//   bench_midi_read --reference FILE     runs the reference reader once (the yardstick process)
//   bench_midi_read --open FILE          runs openSong once from the start-up state

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QuickRun.h"
#include "app/AppState.h"
#include "app/OpenCommand.h"
#include "drums/DrumBank.h"
#include "drums/DrumPatternSong.h"
#include "midifile/MidiFileReader.h"

namespace {

using sonvel::TimedMessage;
using Bytes = std::vector<uint8_t>;

// --- inputs ---------------------------------------------------------------------------------

void putVarLen(Bytes& out, uint32_t value) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (n-- > 1) out.push_back(groups[n] | 0x80);
  out.push_back(groups[0]);
}

void putChunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  const auto n = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(n >> shift));
  out.insert(out.end(), body.begin(), body.end());
}

// Tracks of note pairs with running status, deltas of 0-23 ticks at 480 per quarter and
// 500000 us per quarter (about 1.04 ms per tick), so tracks meet at equal times often.
Bytes generateFile(int tracks, int eventsPerTrack) {
  std::mt19937 random(20240611);
  Bytes file;
  putChunk(file, "MThd",
           {0, 1, static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks), 0x01, 0xE0});
  for (int t = 0; t < tracks; ++t) {
    Bytes body;
    if (t == 0) body.insert(body.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    const auto channel = static_cast<uint8_t>(t % 16);
    body.insert(body.end(), {0x00, static_cast<uint8_t>(0xC0 | channel), 0x00});
    uint8_t status = 0;
    for (int e = 0; e < eventsPerTrack; ++e) {
      putVarLen(body, random() % 24);
      const uint8_t wanted = static_cast<uint8_t>((e % 7 == 6 ? 0xB0 : 0x90) | channel);
      if (wanted != status) body.push_back(status = wanted);
      body.push_back(static_cast<uint8_t>(e % 7 == 6 ? 7 : 36 + random() % 60));
      body.push_back(static_cast<uint8_t>(e % 2 ? 0 : 1 + random() % 126));
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    putChunk(file, "MTrk", body);
  }
  return file;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fclose(f);
}

// --- the reference reader -------------------------------------------------------------------
// Handles what the generated files hold: a metrical division, tempo, running status, channel
// messages, program changes, and meta events skipped by length.

struct ReferenceSong {
  std::unique_ptr<TimedMessage[]> events;
  int32_t count = 0;
};

uint32_t varLen(const uint8_t*& p, const uint8_t* end) {
  uint32_t v = 0;
  while (p < end) {
    const uint8_t b = *p++;
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  return v;
}

ReferenceSong referenceRead(const std::string& path) {
  Bytes file;
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::fseek(f, 0, SEEK_END);
    file.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(file.data(), 1, file.size(), f) != file.size()) file.clear();
    std::fclose(f);
  }
  const uint8_t* p = file.data();
  const uint8_t* end = p + file.size();
  uint32_t ticksPerQuarter = 96;
  float msPerTick = 1.0f;
  std::vector<std::vector<TimedMessage>> tracks;
  while (end - p >= 8) {
    const bool isTrack = p[2] == 'r';
    const size_t length = std::min<size_t>((p[5] << 16) | (p[6] << 8) | p[7], end - p - 8);
    const uint8_t* body = p + 8;
    const uint8_t* bodyEnd = body + length;
    p = bodyEnd;
    if (!isTrack) {
      ticksPerQuarter = (body[4] << 8) | body[5];
      continue;
    }
    std::vector<TimedMessage>& events = tracks.emplace_back();
    events.reserve(length / 3);
    uint32_t ticks = 0;
    uint8_t status = 0;
    const uint8_t* q = body;
    while (q < bodyEnd) {
      ticks += varLen(q, bodyEnd);
      if (q >= bodyEnd) break;
      if (*q & 0x80) status = *q++;
      if (status == 0xFF) {
        const uint8_t type = *q++;
        const uint32_t n = varLen(q, bodyEnd);
        if (type == 0x51) {
          const uint32_t tempo = (q[0] << 16) | (q[1] << 8) | q[2];
          msPerTick = static_cast<float>(tempo) / static_cast<float>(ticksPerQuarter * 1000);
        }
        q += n;
        if (type == 0x2F) break;
        continue;
      }
      const uint8_t kind = status & 0xF0;
      if (kind == 0xC0 || kind == 0xD0) {
        q += 1;
        continue;
      }
      const int32_t time = static_cast<int32_t>(static_cast<float>(ticks) * msPerTick);
      events.push_back({time, static_cast<uint32_t>(status | (q[0] << 8) | (q[1] << 16))});
      q += 2;
    }
  }

  // One k-way merge. At equal times: the runs of each track before its first note-on of that
  // time, later tracks first, then the rest, earlier tracks first.
  size_t total = 0;
  for (const auto& t : tracks) total += t.size();
  ReferenceSong song;
  song.events = std::make_unique_for_overwrite<TimedMessage[]>(total);
  struct Head {
    uint64_t key;
    uint32_t track;
  };
  const auto trackCount = static_cast<uint32_t>(tracks.size());
  std::vector<size_t> at(trackCount, 0);
  std::vector<int32_t> noteOnTime(trackCount, -1);
  auto keyOf = [&](uint32_t t) {
    const TimedMessage& e = tracks[t][at[t]];
    const bool late = (e.message & 0xF0) == 0x90 || noteOnTime[t] == e.time;
    return (static_cast<uint64_t>(e.time) << 32) | (late ? (1u << 31) | t : trackCount - 1 - t);
  };
  auto greater = [](const Head& a, const Head& b) { return a.key > b.key; };
  std::vector<Head> heap;
  for (uint32_t t = 0; t < trackCount; ++t) {
    if (!tracks[t].empty()) heap.push_back({keyOf(t), t});
  }
  std::make_heap(heap.begin(), heap.end(), greater);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), greater);
    const uint32_t t = heap.back().track;
    const TimedMessage e = tracks[t][at[t]++];
    song.events[song.count++] = e;
    if ((e.message & 0xF0) == 0x90) noteOnTime[t] = e.time;
    if (at[t] < tracks[t].size()) {
      heap.back().key = keyOf(t);
      std::push_heap(heap.begin(), heap.end(), greater);
    } else {
      heap.pop_back();
    }
  }
  return song;
}

// --- the program's own path -----------------------------------------------------------------

struct SilentMessages : sonvel::MessageSink {
  void showMessage(const sonvel::UserMessage& m) override {
    std::fprintf(stderr, "%s\n", m.text.c_str());
  }
};

std::unique_ptr<sonvel::AppState> openAsTheProgramDoes(const std::string& path) {
  auto state = std::make_unique<sonvel::AppState>();
  SilentMessages messages;
  sonvel::openSong(*state, messages, path);
  return state;
}

// The same load with the tracks merged one at a time, snapshot and all: what the composed
// merge saves.
std::unique_ptr<sonvel::AppState> openMergingPerTrack(const std::string& path) {
  auto state = std::make_unique<sonvel::AppState>();
  SilentMessages messages;
  Bytes bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    std::fclose(f);
  }
  sonvel::EventStore& store = state->store;
  sonvel::resetSong(store);
  sonvel::readMidiBytes(bytes, store, state->timing, state->channelPrograms, messages,
                        sonvel::TrackMerge::PerTrack);
  sonvel::copyPlayBufferToInsert(store);
  sonvel::mergeAtOffset(store, 0);
  sonvel::derivePatternsFromSong(state->drumBank, state->timing, store);
  return state;
}

// --- paired timing --------------------------------------------------------------------------

// CPU seconds of this process: the machine is shared, and wall time mostly measures the others.
double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool sameSong(const sonvel::AppState& state, const ReferenceSong& reference) {
  const sonvel::EventArray& song = state.store.songEvents;
  return song.count == reference.count &&
         std::memcmp(song.data(), reference.events.get(), sizeof(TimedMessage) * song.count) == 0;
}

int comparePaired(const std::string& name, const std::string& path, int runs) {
  const auto check = openAsTheProgramDoes(path);
  const ReferenceSong expected = referenceRead(path);
  if (!sameSong(*check, expected)) {
    std::fprintf(stderr, "%s: openSong and the reference disagree\n", name.c_str());
    return 1;
  }
  std::vector<double> ours, reference, perTrack, ratios, perTrackRatios;
  for (int r = 0; r < runs; ++r) {
    double start = cpuSeconds();
    { auto state = openAsTheProgramDoes(path); }
    const double a = cpuSeconds() - start;
    start = cpuSeconds();
    { const ReferenceSong song = referenceRead(path); }
    const double b = cpuSeconds() - start;
    start = cpuSeconds();
    { auto state = openMergingPerTrack(path); }
    const double c = cpuSeconds() - start;
    ours.push_back(a);
    reference.push_back(b);
    perTrack.push_back(c);
    ratios.push_back(a / b);
    perTrackRatios.push_back(c / b);
  }
  std::printf(
      "%-20s events %8d  cpu ms: openSong %7.2f  reference %7.2f  ratio %.2f  "
      "(merging per track %7.2f, ratio %.2f; medians of %d)\n",
      name.c_str(), expected.count, median(ours) * 1e3, median(reference) * 1e3, median(ratios),
      median(perTrack) * 1e3, median(perTrackRatios), runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--write-inputs" && argc == 3) {
    std::filesystem::create_directories(argv[2]);
    writeFile(std::string(argv[2]) + "/read16.mid", generateFile(16, 62500));
    writeFile(std::string(argv[2]) + "/read128.mid", generateFile(128, 8000));
    return 0;
  }
  if (mode == "--reference" && argc == 3) return referenceRead(argv[2]).count > 0 ? 0 : 1;
  if (mode == "--open" && argc == 3)
    return openAsTheProgramDoes(argv[2])->store.songEvents.count > 0 ? 0 : 1;
  if (argc > 1) {
    std::fprintf(stderr,
                 "usage: bench_midi_read [--write-inputs DIR | --reference FILE | --open FILE]\n");
    return 2;
  }

  const std::string dir =
      (std::filesystem::temp_directory_path() / ("sonvel-midi-read-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(dir);
  const int perTrack16 = sonvel::bench::sizeFor(62500, 500);
  const int perTrack128 = sonvel::bench::sizeFor(8000, 60);
  const int runs = sonvel::bench::sizeFor(11, 1);
  writeFile(dir + "/read16.mid", generateFile(16, perTrack16));
  writeFile(dir + "/read128.mid", generateFile(128, perTrack128));
  int failed =
      comparePaired("16 tracks x " + std::to_string(perTrack16), dir + "/read16.mid", runs);
  failed |=
      comparePaired("128 tracks x " + std::to_string(perTrack128), dir + "/read128.mid", runs);
  std::filesystem::remove_all(dir);
  return failed;
}
