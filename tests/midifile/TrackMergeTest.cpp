// The composed merge of format 1 tracks must leave exactly what merging them one at a time
// leaves: the song, the insert buffer and the parse buffer, with the last track left for the
// caller or merged as Open merges it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "midifile/MidiBytes.h"
#include "midifile/MidiFileReader.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::Bytes;
using test::operator+;

struct NullMessages : MessageSink {
  void showMessage(const UserMessage&) override { ++count; }
  int count = 0;
};

struct FileShape {
  int tracks;
  int eventsPerTrack;
  int tempoPercent;  // chance per event of a tempo change (which may send later times back)
  int32_t capacity;
};

// A format 1 file with many equal times (deltas 0-2 ticks) and a mix of note-ons (some with
// velocity 0), note-offs, controllers and program changes on a few channels.
Bytes randomFile(std::mt19937& random, const FileShape& shape) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Bytes file = test::header(1, shape.tracks, 96);
  for (int t = 0; t < shape.tracks; ++t) {
    Bytes events;
    for (int e = 0; e < shape.eventsPerTrack; ++e) {
      events = events + test::varLen(static_cast<uint32_t>(pick(3)));
      if (pick(100) < shape.tempoPercent) {
        const uint32_t tempo = 100000 + static_cast<uint32_t>(pick(900000));
        events = events + Bytes{0xFF,
                                0x51,
                                0x03,
                                static_cast<uint8_t>(tempo >> 16),
                                static_cast<uint8_t>(tempo >> 8),
                                static_cast<uint8_t>(tempo)};
        continue;
      }
      static constexpr uint8_t KINDS[] = {0x90, 0x90, 0x90, 0x80, 0xB0, 0xC0};
      const uint8_t status = static_cast<uint8_t>(KINDS[pick(6)] | pick(3));
      events.push_back(status);
      events.push_back(static_cast<uint8_t>(60 + pick(4)));
      if ((status & 0xF0) != 0xC0) events.push_back(static_cast<uint8_t>(pick(2) ? 0 : 64));
    }
    file = file + test::trackOf(events);
  }
  return file;
}

struct Loaded {
  std::string song, insert, play;
  int messages;
};

Loaded load(const Bytes& file, int32_t capacity, TrackMerge merge, LastTrack lastTrack) {
  EventStore store(capacity);
  SongTiming timing;
  ChannelPrograms programs{};
  NullMessages messages;
  readMidiBytes(file, store, timing, programs, messages, merge, lastTrack);
  Loaded after{test::dump(store.songEvents), test::dump(store.insertBuffer),
               test::dump(store.playBuffer), messages.count};
  return after;
}

class TrackMergeTest : public ::testing::TestWithParam<FileShape> {};

TEST_P(TrackMergeTest, ComposedMergeLeavesWhatPerTrackMergesLeave) {
  const FileShape& shape = GetParam();
  std::mt19937 random(1234);
  for (int round = 0; round < 20; ++round) {
    const Bytes file = randomFile(random, shape);
    for (const LastTrack last : {LastTrack::Kept, LastTrack::Merged}) {
      const Loaded composed = load(file, shape.capacity, TrackMerge::Composed, last);
      const Loaded perTrack = load(file, shape.capacity, TrackMerge::PerTrack, last);
      const bool merged = last == LastTrack::Merged;
      ASSERT_EQ(composed.song, perTrack.song) << "round " << round << " merged " << merged;
      ASSERT_EQ(composed.insert, perTrack.insert) << "round " << round << " merged " << merged;
      ASSERT_EQ(composed.play, perTrack.play) << "round " << round << " merged " << merged;
      ASSERT_EQ(composed.messages, perTrack.messages) << "round " << round << " merged " << merged;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TrackMergeTest,
    ::testing::Values(FileShape{1, 30, 0, 4096},  // one track: nothing merged before the last
                      FileShape{2, 30, 0, 4096},  // one track merged before the last
                      FileShape{7, 40, 0, 4096},  // ties across many tracks
                      FileShape{6, 40, 3, 4096},  // tempo changes: some tracks go backwards
                      FileShape{5, 40, 0, 100},   // the parse buffer fills: per track from there
                      FileShape{6, 30, 0, 64}),   // merges refused for want of room
    [](const auto& info) {
      const FileShape& s = info.param;
      return std::to_string(s.tracks) + "Tracks" + (s.tempoPercent ? "WithTempoChanges" : "") +
             "Capacity" + std::to_string(s.capacity);
    });

// Files whose structure stops the composed merge part-way.
TEST(TrackMerge, ComposedMergeHandsOverToPerTrackMergesWhereItMust) {
  const Bytes a = test::track("00 B0 07 64  00 90 3C 40  10 80 3C 00  00 90 3E 40");
  const Bytes b = test::track("00 91 30 40  00 B1 07 50  10 91 30 00  00 B1 0A 20");
  const Bytes slower = test::track("10 92 40 40  00 FF 51 03 03 D0 90  20 92 41 40  05 92 42 40");
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"HeaderBetweenTracks", test::header(1, 3, 96) + a + b + test::header(0, 1, 96) + a + b},
      {"TrackBeforeTheHeader", a + test::header(1, 2, 96) + b + a},
      {"TempoSendsATrackBack", test::header(1, 4, 96) + a + slower + b + a},
      {"TempoInTheLastTrack", test::header(1, 3, 96) + a + b + slower},
  };
  for (const auto& c : cases) {
    for (const LastTrack last : {LastTrack::Kept, LastTrack::Merged}) {
      const Loaded composed = load(c.file, 4096, TrackMerge::Composed, last);
      const Loaded perTrack = load(c.file, 4096, TrackMerge::PerTrack, last);
      const bool merged = last == LastTrack::Merged;
      EXPECT_EQ(composed.song, perTrack.song) << c.name << " merged " << merged;
      EXPECT_EQ(composed.insert, perTrack.insert) << c.name << " merged " << merged;
      EXPECT_EQ(composed.play, perTrack.play) << c.name << " merged " << merged;
    }
  }
}

}  // namespace
}  // namespace sonvel
