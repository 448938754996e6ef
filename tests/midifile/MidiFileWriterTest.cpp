/*
 * Checks the bytes buildMidiFile produces for a song: a 14-byte header chunk, then one track chunk
 * for each channel up to the highest one used, plus a lyric track when lyrics exist. Helpers turn
 * bytes into spaced uppercase hex and cut the file into header and track bodies, so each test
 * compares whole tracks as strings. Tempo and meter appear only in the first track, and each
 * channel track carries its program change and name before its events. Further tests cover
 * variable-length deltas, misordered events, stray non-channel statuses and the limit on the
 * ticks-per-quarter division.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "midifile/MidiFileWriter.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::FakeUserInterface;

// Each byte becomes two uppercase hex digits, with one space between bytes and none in front; buf
// holds a space, two digits and the terminator.
std::string hex(const uint8_t* data, size_t size) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", data[i]);
    out += buf;
  }
  return out;
}

// "channel 1" etc. as the hex of a track-name meta event.
std::string nameEvent(const std::string& name) {
  // The length goes out as a single byte, which equals its variable-length form only for names
  // under 128 bytes; "channel 1" gives "00 FF 03 09" followed by its nine characters.
  std::string out = "00 FF 03";
  char buf[4];
  std::snprintf(buf, sizeof buf, " %02X", static_cast<unsigned>(name.size()));
  out += buf;
  for (unsigned char c : name) {
    std::snprintf(buf, sizeof buf, " %02X", c);
    out += buf;
  }
  return out;
}

struct Written {
  std::string header;               // the 14 header bytes
  std::vector<std::string> tracks;  // each track's body, its length checked on the way
};

// Walks the chunks after the 14-byte header. Each chunk must start with the MTrk tag and a
// big-endian 32-bit length, and its body is cut to that length. The loop stops once fewer than 8
// bytes remain, and the final check flags any leftover bytes, so a track with a wrong length shows
// up as a failure.
Written split(const std::vector<uint8_t>& bytes) {
  Written result;
  EXPECT_GE(bytes.size(), 14u);
  result.header = hex(bytes.data(), 14);
  size_t at = 14;
  while (at + 8 <= bytes.size()) {
    EXPECT_EQ(hex(bytes.data() + at, 4), "4D 54 72 6B");
    const size_t length = (size_t{bytes[at + 4]} << 24) | (size_t{bytes[at + 5]} << 16) |
                          (size_t{bytes[at + 6]} << 8) | bytes[at + 7];
    EXPECT_LE(at + 8 + length, bytes.size());
    result.tracks.push_back(hex(bytes.data() + at + 8, length));
    at += 8 + length;
  }
  EXPECT_EQ(at, bytes.size()) << "bytes after the last track";
  return result;
}

// 0x0C3500 is 800000 µs per quarter; with the default division of 800 (header bytes 03 20), one
// tick is one millisecond.
const std::string TEMPO_800 = "00 FF 51 03 0C 35 00";
// Four beats, denominator 2^2 = quarter, 24 clocks per click, 8 thirty-seconds per quarter.
const std::string METER_4 = "00 FF 58 04 04 02 18 08";
const std::string END = "00 FF 2F 00";

class MidiFileWriterTest : public ::testing::Test {
 protected:
  EventStore store{64};
  SongTiming timing;
  ChannelPrograms programs{};
  FakeUserInterface ui;

  // Runs the writer on the fixture's state and splits the result; tests that compare the raw bytes
  // call buildMidiFile themselves.
  Written write() { return split(buildMidiFile(store, timing, programs, ui)); }
};

TEST_F(MidiFileWriterTest, EmptySongIsOneTrackWithTempoMeterProgramAndName) {
  programs[0] = 5;
  const std::vector<uint8_t> bytes = buildMidiFile(store, timing, programs, ui);
  // 35 = tempo 7 + meter 8 + program change 3 + name 13 + end 4.
  const std::string expected =
      "4D 54 68 64 00 00 00 06 00 01 00 01 03 20 "  // MThd, length 6, format 1, 1 track, 800
      "4D 54 72 6B 00 00 00 23 " +                  // MTrk, 35 body bytes
      TEMPO_800 +
      " " + METER_4 + " 00 C0 05 " + nameEvent("channel 1") + " " + END;
  EXPECT_EQ(hex(bytes.data(), bytes.size()), expected);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MidiFileWriterTest, ChannelsZeroAndNineGiveTenTracksWithTheirOwnEvents) {
  test::fill(store.songEvents,
             "0:90 3C 40, 10:99 24 64, 100:80 3C 00, 16484:89 24 00, 16500:C9 05");
  programs[9] = 0x10;
  timing.beatsPerMeasure = 3;
  const Written file = write();
  // 0x0A = ten tracks, because channel 9 is the highest one used, so channels 0 to 9 each get a
  // track even when they have no events.
  EXPECT_EQ(file.header, "4D 54 68 64 00 00 00 06 00 01 00 0A 03 20");
  // Track 9 is named Drums. Its delta 16484 - 10 = 16474 = 1*16384 + 0*128 + 90 encodes as 81 80
  // 5A.
  ASSERT_EQ(file.tracks.size(), 10u);
  EXPECT_EQ(file.tracks[0], TEMPO_800 + " 00 FF 58 04 03 02 18 08 00 C0 00 " +
                                nameEvent("channel 1") + " 00 90 3C 40 64 80 3C 00 " + END);
  // Tracks 1 to 8 hold only a program change, a name and the end, with no tempo or meter.
  for (int x = 1; x <= 8; ++x) {
    char program[16];
    std::snprintf(program, sizeof program, "00 C%X 00 ", x);
    EXPECT_EQ(file.tracks[x], program + nameEvent("channel " + std::to_string(x + 1)) + " " + END);
  }
  // No running status; a program change has one data byte; delta 16474 needs three bytes.
  EXPECT_EQ(file.tracks[9],
            "00 C9 10 " + nameEvent("Drums") + " 0A 99 24 64 81 80 5A 89 24 00 10 C9 05 " + END);
}

TEST_F(MidiFileWriterTest, LyricsGoInTheTrackAfterTheHighestChannel) {
  test::fill(store.songEvents, "0:93 40 50, 500:83 40 00");
  // Deltas in the lyric track: 100 gives 64 and 300 - 100 = 200 = 81 48. The empty lyric is still
  // written with length 00, and the second lyric at 300 follows at delta 0.
  store.lyricList.append(100)->setText("la");
  store.lyricList.append(300)->setText("");
  store.lyricList.append(300)->setText("lu");
  // The lyric track is index 4, right after channel 3's track, so it takes this name and program
  // change C4.
  store.trackName(4).setText("Words");
  const Written file = write();
  ASSERT_EQ(file.tracks.size(), 5u);
  EXPECT_EQ(file.tracks[4], "00 C4 00 " + nameEvent("Words") +
                                " 64 FF 05 02 6C 61 81 48 FF 05 00 00 FF 05 02 6C 75 " + END);
}

TEST_F(MidiFileWriterTest, LyricsWithChannelSixteenUsedGetASeventeenthTrackOfTheirOwn) {
  test::fill(store.songEvents, "0:9F 40 50");
  store.lyricList.append(5)->setText("a");
  const Written file = write();
  // 0x11 = 17 tracks: sixteen channel tracks, then the lyric track, which has no program change or
  // name.
  EXPECT_EQ(file.header, "4D 54 68 64 00 00 00 06 00 01 00 11 03 20");
  ASSERT_EQ(file.tracks.size(), 17u);
  EXPECT_EQ(file.tracks[15], "00 CF 00 " + nameEvent("channel 16") + " 00 9F 40 50 " + END);
  EXPECT_EQ(file.tracks[16], "05 FF 05 01 61 " + END);
}

TEST(WriteVarLen, GroupsOfSevenBitsMostSignificantFirst) {
  const std::pair<uint32_t, std::string> cases[] = {
      {0, "00"},
      {127, "7F"},
      {128, "81 00"},
      {16383, "FF 7F"},
      {16384, "81 80 00"},
      {0x1FFFFF, "FF FF 7F"},
      {0x200000, "81 80 80 00"},
      {0x0FFFFFFF, "FF FF FF 7F"},
      {0x10000000, "81 80 80 80 00"},  // beyond a file's limit: a fifth group, no bits lost
  };
  for (const auto& [value, expected] : cases) {
    // The leading 0xAA shows that writeVarLen appends rather than overwrites, and the return value
    // must equal the number of bytes it added.
    std::vector<uint8_t> out{0xAA};
    const int written = writeVarLen(out, value);
    EXPECT_EQ(hex(out.data() + 1, out.size() - 1), expected) << value;
    EXPECT_EQ(written, static_cast<int>(out.size() - 1)) << value;
  }
}

TEST_F(MidiFileWriterTest, EventsOutOfOrderAreWrittenAtDeltaZeroAndReportedOncePerSave) {
  // Each channel track measures deltas from its own previous event. Track 0 writes 100 as 64 and
  // the earlier 50 at 00; track 1 writes 200 as 81 48 and the earlier 20 at 00. Two tracks are
  // misordered, yet only one message is raised.
  test::fill(store.songEvents, "100:90 3C 40, 50:80 3C 00, 200:91 3C 40, 20:81 3C 00");
  const Written file = write();
  ASSERT_EQ(file.tracks.size(), 2u);
  EXPECT_EQ(file.tracks[0], TEMPO_800 + " " + METER_4 + " 00 C0 00 " + nameEvent("channel 1") +
                                " 64 90 3C 40 00 80 3C 00 " + END);
  EXPECT_EQ(file.tracks[1],
            "00 C1 00 " + nameEvent("channel 2") + " 81 48 91 3C 40 00 81 3C 00 " + END);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "Midi timing data was misaligned! Cut and Paste to restore ordering.");
  EXPECT_EQ(ui.messages[0].caption, "Error");
}

TEST_F(MidiFileWriterTest, LyricsOutOfOrderAreWrittenAtDeltaZeroAndReported) {
  // 300 = 2*128 + 44 encodes as 82 2C. With no channel events there is one channel track, and the
  // lyrics follow it in track 1.
  store.lyricList.append(300)->setText("a");
  store.lyricList.append(100)->setText("b");
  const Written file = write();
  ASSERT_EQ(file.tracks.size(), 2u);
  EXPECT_EQ(file.tracks[1],
            "00 C1 00 " + nameEvent("channel 2") + " 82 2C FF 05 01 61 00 FF 05 01 62 " + END);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "Midi timing data was misaligned! Cut and Paste to restore ordering.");
}

TEST_F(MidiFileWriterTest, ANonChannelStatusEndsItsTrackAndIsReportedPerTrack) {
  // F0 at tick 10 ends channel 0's track, so the note-off at 20 is never written. Channel 1's note
  // at 30 is timed from its own track's start (1E), and F1 at 40 ends that track. That gives one
  // message per track, two in all.
  test::fill(store.songEvents, "0:90 3C 40, 10:F0 00 00, 20:80 3C 00, 30:91 3C 40, 40:F1 00 00");
  const Written file = write();
  ASSERT_EQ(file.tracks.size(), 2u);
  EXPECT_EQ(file.tracks[0], TEMPO_800 + " " + METER_4 + " 00 C0 00 " + nameEvent("channel 1") +
                                " 00 90 3C 40 " + END);
  EXPECT_EQ(file.tracks[1], "00 C1 00 " + nameEvent("channel 2") + " 1E 91 3C 40 " + END);
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const UserMessage& message : ui.messages) {
    EXPECT_EQ(message.text, "Midi data was misaligned! Try undoing.");
    EXPECT_EQ(message.caption, "Error");
  }
}

TEST_F(MidiFileWriterTest, ADivisionBeyondTheTempoFieldIsLimitedSoOneTickStaysOneMillisecond) {
  // The tempo field holds 3 bytes, so at most 16777215 µs per quarter. Keeping 1000 µs per tick
  // caps the division at 16777 (41 89), with a tempo of 16777000 (FF FF 28).
  timing.msPerBeat = 20000;  // a file with 20000 ticks per quarter and no tempo event
  const Written file = write();
  // 16777 ticks per quarter at 16777000 µs per quarter.
  EXPECT_EQ(file.header, "4D 54 68 64 00 00 00 06 00 01 00 01 41 89");
  // The first 20 characters are exactly the tempo event.
  EXPECT_EQ(file.tracks[0].substr(0, 20), "00 FF 51 03 FF FF 28");
}

}  // namespace
}  // namespace sonvel
