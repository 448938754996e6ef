/*
 * Tests reading Standard MIDI Files into the song. openSong reads a path into an AppState and
 * reports through a MessageSink, while readMidiBytes parses bytes into a store's playBuffer, the
 * timing and the channel programs. The cases trace how format 0 and format 1 tracks are merged and
 * how ticks become milliseconds and set the step grid. They also cover which track names and
 * lyrics are kept, which files are refused with an error and which bad bytes only end the reading.
 * The last tests cover capacity limits on merging and how the Open command asks for a path and
 * reports a file it cannot open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/OpenCommand.h"
#include "app/SongDocument.h"
#include "midifile/MidiBytes.h"
#include "midifile/MidiFileReader.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::Bytes;
using test::dump;
using test::header;
using test::hex;
using test::metaText;
using test::operator+;
using test::TempFile;
using test::track;
using test::trackOf;

// Keeps every message passed to showMessage, in order, so tests can check how many were shown and
// their text, caption and icon.
struct RecordedMessages : MessageSink {
  void showMessage(const UserMessage& message) override { shown.push_back(message); }
  std::vector<UserMessage> shown;
};

std::string lyrics(const EventStore& store) {
  std::string out;
  // lyricList is a linked list walked from head through next; the result reads like "96:one,
  // 96:two".
  for (const TextEvent* e = store.lyricList.head(); e; e = e->next) {
    out += (out.empty() ? "" : ", ") + std::to_string(e->time) + ":" + std::string(e->textView());
  }
  return out;
}

// Joins msPerStep, msPerBeat, beatsPerMeasure and stepsPerMeasure with slashes, as in
// "12/96/4/32".
std::string timingOf(const SongTiming& t) {
  return std::to_string(t.msPerStep) + "/" + std::to_string(t.msPerBeat) + "/" +
         std::to_string(t.beatsPerMeasure) + "/" + std::to_string(t.stepsPerMeasure);
}

class OpenSongTest : public ::testing::Test {
 protected:
  ReadStatus open(const Bytes& bytes) {
    // The temporary file exists only until openSong returns, so whatever the state holds
    // afterwards came from the read.
    TempFile file(bytes);
    return openSong(state, messages, file.path());
  }

  AppState state{4096};
  RecordedMessages messages;
};

TEST_F(OpenSongTest, Format0ReadsChannelMessagesWithRunningStatusAndSkipsTheRest) {
  const Bytes file =
      header(0, 2, 96) + track(R"(00 FF 03 05 50 69 61 6E 6F
                                  00 C1 05
                                  00 91 3C 40
                                  60 3C 00
                                  00 81 40 40
                                  00 D1 22
                                  00 F0 03 01 02 F7
                                  00 FF 7F 02 AA BB
                                  00 E1 00 40
                                  00 FF 2F 00
                                  00 91 50 50)") +
      // The tick count goes on across the chunks of a format 0 file (96 + 16, then 48 and 64);
      // running status does not, so the data bytes 30 and 40 are read as delta times.
      track("10 30 40  00 92 31 40");

  ASSERT_EQ(open(file), ReadStatus::Read);

  // The program change goes to channelPrograms, not the song. The name, the sysex, the FF 7F meta
  // and the note after the end-of-track meta FF 2F are not read into the song. The two-byte D1
  // message is stored with a 00 second data byte.
  EXPECT_EQ(dump(state.store.songEvents),
            "0:91 3C 40, 96:91 3C 00, 96:81 40 40, 96:D1 22 00, 96:E1 00 40, 224:92 31 40");
  EXPECT_EQ(state.channelPrograms[1], 5);
  // With 96 ticks per quarter and no tempo, a tick is 1 ms, so a beat is 96 ms and a step, an
  // eighth of it, 12 ms.
  EXPECT_EQ(timingOf(state.timing), "12/96/4/32");
  // Names of a format 0 file do not reach the channels.
  EXPECT_EQ(state.store.trackName(1).textView(), "channel 2");
  // The only merge was the one into the empty song.
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OpenSongTest, Format1MergesTrackByTrackWithTheTieRuleAndNamesTheChannels) {
  const Bytes file =
      header(1, 3, 96) +
      // Tempo 500000 us per quarter: 5.2083 ms per tick; 3/4 time.
      track("00 FF 03 05 54 65 6D 70 6F  00 FF 51 03 07 A1 20  00 FF 58 04 03 02 18 08") +
      track("00 FF 03 04 4C 65 61 64  00 B0 07 64  00 90 3C 40  60 80 3C 40") +
      track("00 FF 03 04 42 61 73 73  00 B1 07 50  00 91 30 40  60 91 30 00");

  // At 500000 µs per 96 ticks, the 96-tick notes end at 500 ms. A step is 500 / 8 = 62.5, kept as
  // 62, a beat is 8 × 62 = 496, and the 3/4 signature gives 24 steps.
  ASSERT_EQ(open(file), ReadStatus::Read);

  // At equal times the later track's note-ons come after the earlier tracks' events, its other
  // messages before them.
  EXPECT_EQ(dump(state.store.songEvents),
            "0:B1 07 50, 0:B0 07 64, 0:90 3C 40, 0:91 30 40, 500:80 3C 40, 500:91 30 00");
  // Undo right after opening gives the song without its last track.
  EXPECT_EQ(timingOf(state.timing), "62/496/3/24");
  // Each name goes to the channel that its track's messages use: the second track's to channel 1,
  // the third's to channel 2. The first track has no channel message, so its name reaches no
  // channel, and channel 3 keeps its default.
  EXPECT_EQ(state.store.trackName(0).textView(), "Lead");
  EXPECT_EQ(state.store.trackName(1).textView(), "Bass");
  EXPECT_EQ(state.store.trackName(2).textView(), "channel 3");
}

struct TimingCase {
  const char* name;
  uint16_t division;
  const char* events;
  const char* song;
  const char* timing;  // msPerStep/msPerBeat/beatsPerMeasure/stepsPerMeasure
  bool smpteWarning;
};

class TimingTest : public ::testing::TestWithParam<TimingCase> {};

// Times come from total ticks. 83 60 is 480 ticks. In the tempo case, 87 68 is 1000 ticks at
// 500000 µs per quarter, giving 5208 ms. The second tempo, 03 D0 90, is 250000 µs, so all 1100
// ticks at 2.604 ms give 2864, earlier than the first note.
TEST_P(TimingTest, TicksBecomeMillisecondsAndSetTheGrid) {
  const TimingCase& c = GetParam();
  EventStore store(64);
  SongTiming timing;
  ChannelPrograms programs{};
  RecordedMessages messages;
  const Bytes file = header(0, 1, c.division) + track(c.events);

  // readMidiBytes fills store.playBuffer rather than songEvents and returns its status inside a
  // ReadOutcome.
  const ReadOutcome outcome = readMidiBytes(file, store, timing, programs, messages);

  EXPECT_EQ(outcome.status, ReadStatus::Read);
  // A5 40 is 4800 ticks of 500000 / 480 µs, which gives 5000 ms. A negative high division byte
  // selects SMPTE timing: E7 28 is 25 frames of 40 ticks, or 1000 ticks a second, so 1000 ticks
  // give 1000 ms whatever the tempo. With 0 ticks per frame a tick stays 1 ms.
  EXPECT_EQ(dump(store.playBuffer), c.song);
  // Only a numerator of 3 in FF 58 gives three beats; 6 gives four. Division 4 without a tempo
  // makes a 4 ms beat, whose eighth, 0, is kept at 1. A tempo of 4000 µs (0F A0) makes 96 ticks
  // last 4 ms, and again the step is 1 ms.
  EXPECT_EQ(timingOf(timing), c.timing);
  if (c.smpteWarning) {
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "This file contains SMTPE timing so no beat alignment!");
    EXPECT_EQ(messages.shown[0].caption, "Warning");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
  } else {
    EXPECT_TRUE(messages.shown.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimingTest,
    ::testing::Values(
        TimingCase{"NoTempoIsOneTickPerMillisecond", 96, "00 90 3C 40  83 60 80 3C 00",
                   "0:90 3C 40, 480:80 3C 00", "12/96/4/32", false},
        // Every event takes the ms per tick in force when it is read, for all its ticks.
        TimingCase{"TempoChangeAppliesToAllTicksCounted", 96,
                   "00 FF 51 03 07 A1 20  87 68 90 3C 40  00 FF 51 03 03 D0 90  64 90 3E 40",
                   "5208:90 3C 40, 2864:90 3E 40", "31/248/4/32", false},
        TimingCase{"ProductIsSinglePrecision", 480, "00 FF 51 03 07 A1 20  A5 40 90 3C 40",
                   "5000:90 3C 40", "62/496/4/32", false},
        TimingCase{"SmpteIgnoresTempo", 0xE728, "00 FF 51 03 07 A1 20  87 68 90 3C 40",
                   "1000:90 3C 40", "100/800/4/32", true},
        TimingCase{"SmpteWithoutTicksPerFrameKeepsOneMsPerTick", 0xE700, "87 68 90 3C 40",
                   "1000:90 3C 40", "100/800/4/32", true},
        TimingCase{"TimeSignatureOtherThanThreeIsFour", 96, "00 FF 58 04 06 03 18 08", "",
                   "12/96/4/32", false},
        // The grid divides by these values: a tiny division or tempo leaves 1 ms, never 0.
        TimingCase{"DivisionBelowEightKeepsOneMsPerStep", 4, "04 90 3C 40", "4:90 3C 40",
                   "1/4/4/32", false},
        TimingCase{"ZeroDivisionKeepsOneMs", 0, "00 FF 51 03 07 A1 20  04 90 3C 40", "4:90 3C 40",
                   "1/1/4/32", false},
        TimingCase{"TempoBelow8000KeepsOneMsPerStep", 96, "00 FF 51 03 00 0F A0  60 90 3C 40",
                   "4:90 3C 40", "1/8/4/32", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  Bytes events;           // one format 1 track that ends with a note on channel 3
  std::string lyrics;     // lyricList afterwards
  std::string trackName;  // channel 3's name afterwards
};

class TextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTest, NamesAndLyricsWithinTheirLimits) {
  const TextCase& c = GetParam();
  EventStore store(64);
  SongTiming timing;
  ChannelPrograms programs{};
  RecordedMessages messages;
  // The channel-3 note, 96 ticks after the text, gives the track a channel, so its name can reach
  // trackName(2).
  const Bytes file = header(1, 1, 96) + trackOf(c.events + hex("60 92 3C 40"));

  readMidiBytes(file, store, timing, programs, messages);

  EXPECT_EQ(lyrics(store), c.lyrics);
  EXPECT_EQ(store.trackName(2).textView(), c.trackName);
}

// One character under and exactly at 32: names are kept at 3 to 31 characters and lyrics at 1 to
// 31.
const std::string CHARS_31(31, 'x');
const std::string CHARS_32(32, 'x');

// Plain text events (FF 01) become lyrics only in a track whose name starts with "words" in any
// case. A later name leaves that in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTest,
    ::testing::Values(
        TextCase{"NameOfTwoIsIgnored", metaText(0x03, "ab"), "", "channel 3"},
        TextCase{"NameOfThreeIsKept", metaText(0x03, "abc"), "", "abc"},
        TextCase{"NameOf31IsKept", metaText(0x03, CHARS_31), "", CHARS_31},
        TextCase{"NameOf32IsIgnored", metaText(0x03, CHARS_32), "", "channel 3"},
        TextCase{"LyricOfOneIsKept", metaText(0x05, "a"), "0:a", "channel 3"},
        TextCase{"EmptyLyricIsIgnored", metaText(0x05, ""), "", "channel 3"},
        TextCase{"LyricOf31IsKept", metaText(0x05, CHARS_31), "0:" + CHARS_31, "channel 3"},
        TextCase{"LyricOf32IsIgnored", metaText(0x05, CHARS_32), "", "channel 3"},
        TextCase{"TextInAWordsTrackIsALyric", metaText(0x03, "Words") + metaText(0x01, "la"),
                 "0:la", "Words"},
        TextCase{"WordsInCapitals", metaText(0x03, "WORDS 1") + metaText(0x01, "la"), "0:la",
                 "WORDS 1"},
        TextCase{"WordsLaterInTheNameIsNot", metaText(0x03, "my words") + metaText(0x01, "la"), "",
                 "my words"},
        TextCase{"ALaterNameKeepsTheWordsFlag",
                 metaText(0x03, "Words") + metaText(0x03, "Melody") + metaText(0x01, "la"), "0:la",
                 "Melody"},
        TextCase{"TextElsewhereIsNot", metaText(0x01, "la"), "", "channel 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenSongTest, LyricsComeOnlyFromTheFirstTrackThatHasAny) {
  const Bytes file = header(1, 3, 96) + trackOf(metaText(0x03, "Silent")) +
                     trackOf(hex("60 FF 05 03 6F 6E 65") + metaText(0x05, "two")) +
                     trackOf(metaText(0x05, "three"));

  ASSERT_EQ(open(file), ReadStatus::Read);

  // The first track has only a name. Both of the second track's lyrics land at tick 96, since
  // "two" follows "one" with a delta of 0, and the third track's lyric is dropped.
  EXPECT_EQ(lyrics(state.store), "96:one, 96:two");
}

struct RefusedCase {
  const char* name;
  Bytes file;
  const char* text;
};

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, ShowsTheReasonAndLeavesTheSongEmpty) {
  const RefusedCase& c = GetParam();
  AppState state(64);
  RecordedMessages messages;
  TempFile file(c.file);

  // A refused file leaves no events, no lyrics and only default channel names, with exactly one
  // Error message shown.
  EXPECT_EQ(openSong(state, messages, file.path()), ReadStatus::Refused);

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, c.text);
  EXPECT_EQ(messages.shown[0].caption, "Error");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(state.store.songEvents.count, 0);
  EXPECT_TRUE(state.store.lyricList.empty());
  EXPECT_EQ(state.store.trackName(0).textView(), "channel 1");
}

const char* const BAD_HEADER = "This file does not have a valid MIDI header!";
const char* const BAD_FORMAT = "This MIDI file type can not be loaded for editing!";

// A header chunk shorter than six bytes, or one whose six bytes the file does not hold, is a bad
// header. Format 2 is refused, even when it comes in a second MThd after tracks were already
// merged.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTest,
    ::testing::Values(
        RefusedCase{"HeaderShorterThanSix", test::chunk("MThd", hex("00 01 00 01 00")), BAD_HEADER},
        RefusedCase{"HeaderFieldsCutByTheEndOfTheFile", hex("4D 54 68 64 00 00 00 06 00 00 00"),
                    BAD_HEADER},
        RefusedCase{"Format2", header(2, 1, 96) + track("00 90 3C 40"), BAD_FORMAT},
        // Tracks merged before a bad header do not stay in the song.
        RefusedCase{"BadHeaderAfterTracks",
                    header(1, 2, 96) + trackOf(metaText(0x03, "Lead") + hex("00 90 3C 40")) +
                        trackOf(metaText(0x05, "la") + hex("00 91 3C 40")) + track("00 92 3C 40") +
                        header(2, 1, 96),
                    BAD_FORMAT}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadInputCase {
  const char* name;
  Bytes file;
  const char* song;  // what was read before the bad bytes stays
  const char* lyrics;
};

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, StopsAtTheBytesPresentAndKeepsWhatWasRead) {
  const BadInputCase& c = GetParam();
  AppState state(64);
  RecordedMessages messages;
  TempFile file(c.file);

  // Bad bytes are not refused: openSong still reports Read and shows nothing.
  EXPECT_EQ(openSong(state, messages, file.path()), ReadStatus::Read);

  EXPECT_EQ(dump(state.store.songEvents), c.song);
  EXPECT_EQ(lyrics(state.store), c.lyrics);
  EXPECT_TRUE(messages.shown.empty());
}

const Bytes HEADER = header(0, 1, 96);

// A chunk length past the file's end reads to the end of the file. A delta, event or text cut by
// its chunk end stops that chunk but keeps earlier events, and the next chunk is still read. The
// sysex length FF FF FF 7F stops the track before the next note. Six continuation bytes of delta
// give the int32 maximum. A data byte where a status is expected is read as a delta, so 05 gives
// time 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"EmptyFile", {}, "", ""},
        BadInputCase{"OnlyAChunkId", hex("4D 54 72 6B"), "", ""},
        BadInputCase{"WordsWithoutChunksAreSkipped", hex("00 00 00 00 01 02 03 04 FF"), "", ""},
        BadInputCase{"ChunkLengthPastTheEndOfTheFile",
                     HEADER + hex("4D 54 72 6B 00 FF FF FF 00 90 3C 40 60 80 3C 00"),
                     "0:90 3C 40, 96:80 3C 00", ""},
        BadInputCase{"DeltaTimeRunsPastItsChunk", HEADER + track("00 90 3C 40 81 81"), "0:90 3C 40",
                     ""},
        BadInputCase{"EventCutByItsChunkEnd",
                     HEADER + track("00 90 3C 40 00 90 3E") + track("00 90 40 40"),
                     "0:90 3C 40, 0:90 40 40", ""},
        BadInputCase{"TextRunsPastItsChunk", HEADER + track("00 90 3C 40 00 FF 05 10 6C 61"),
                     "0:90 3C 40", ""},
        BadInputCase{"AbsurdSysExLength",
                     HEADER + track("00 90 3C 40 00 F0 FF FF FF 7F 00 90 3E 40"), "0:90 3C 40", ""},
        BadInputCase{"TempoCutShort", HEADER + track("60 90 3C 40 00 FF 51 03 07 A1"),
                     "96:90 3C 40", ""},
        BadInputCase{"OverlongDeltaWrapsWithoutHarm",
                     HEADER + track("FF FF FF FF FF FF 7F 90 3C 40"), "2147483647:90 3C 40", ""},
        BadInputCase{"NoStatusAtTheStartOfAChunk", HEADER + track("00 05 90 3C 40"), "5:90 3C 40",
                     ""},
        // A meta status is reused like any other: the data byte is the next meta type.
        BadInputCase{"RunningStatusReusesAMetaStatus",
                     HEADER + track("00 FF 05 02 6C 61 00 05 02 6F 68 00 90 3C 40"), "0:90 3C 40",
                     "0:la, 0:oh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenSong, AFileThatCannotBeOpenedGivesAnEmptySong) {
  AppState state(64);
  RecordedMessages messages;
  test::fill(state.store.songEvents, "0:90 3C 40");
  const std::string directory = std::filesystem::temp_directory_path().string();

  // Both a folder and a missing path give NotOpened. The earlier song is cleared, and openSong
  // itself shows no message.
  EXPECT_EQ(openSong(state, messages, directory), ReadStatus::NotOpened);
  EXPECT_EQ(openSong(state, messages, directory + "/no-such-file.mid"), ReadStatus::NotOpened);

  EXPECT_EQ(state.store.songEvents.count, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(ReadMidiFile, AppendsStopAtTheCapacityLimitAndARefusedMergeIsShownOnce) {
  AppState state(8);
  RecordedMessages messages;
  const char* five = "00 90 3C 40 00 90 3D 40 00 90 3E 40 00 90 3F 40 00 90 40 40";
  // A format 0 track keeps capacity - 2 events.
  {
    TempFile file(header(0, 1, 96) + track(std::string(five) + " 00 90 41 40 00 90 42 40"));
    ASSERT_EQ(openSong(state, messages, file.path()), ReadStatus::Read);
    // Seven note-ons are in the track, and six are kept.
    EXPECT_EQ(state.store.songEvents.count, 6);
  }
  // Three tracks of five: the second merge and the last one would overflow and are refused.
  TempFile file(header(1, 3, 96) + track(five) + track(five) + track(five));
  ASSERT_EQ(openSong(state, messages, file.path()), ReadStatus::Read);
  // Only the first track's five events remain, since another five would pass the capacity of 8.
  EXPECT_EQ(state.store.songEvents.count, 5);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, songFullMessage(state.store).text);
}

TEST(OpenCommand, AsksWithTheOpenDialogAndOpensAndRemembersTheChosenPath) {
  AppState state(64);
  test::FakeUserInterface ui;
  state.shell.lastOpenPath = "/songs/last.mid";
  TempFile file(header(0, 1, 96) + track("00 90 3C 40"));
  // The first answer cancels the dialog, and the second picks the file.
  ui.pathAnswers = {std::nullopt, file.path()};

  openCommand(state, ui);  // cancelled
  EXPECT_EQ(state.shell.lastOpenPath, "/songs/last.mid");
  openCommand(state, ui);

  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  // The first request carries the path remembered before either call, because the cancelled call
  // left it unchanged.
  const FileDialogRequest& request = ui.fileDialogs[0];
  EXPECT_EQ(request.title, "Open Midi File");
  EXPECT_EQ(request.filters,
            (std::vector<std::pair<std::string, std::string>>{{"MIDI files", "*.mid;*.midi;*.kar"},
                                                              {" MIDI Files", "*.mid;*.midi"},
                                                              {" Karaoke Files", "*.kar"}}));
  EXPECT_EQ(request.defaultExtension, ".mid");
  EXPECT_EQ(request.lastPath, "/songs/last.mid");
  EXPECT_FALSE(request.save);
  EXPECT_EQ(state.shell.lastOpenPath, file.path());
  EXPECT_TRUE(state.shell.lastOpenRead);
  EXPECT_EQ(dump(state.store.songEvents), "0:90 3C 40");
}

// A file gone since it was listed (Open Recent, a drop), or a folder, is reported by name and
// leaves the song, its file and its changes as they were.
TEST(OpenCommand, AFileThatCannotBeOpenedIsReportedAndChangesNothing) {
  AppState state(64);
  test::FakeUserInterface ui;
  TempFile file(header(0, 1, 96) + track("00 90 3C 40"));
  // Opening a real file first gives the document a current path for the later checks.
  openChosenPath(state, ui, file.path());
  test::fill(state.store.songEvents, "0:90 3C 40, 100:80 3C 00");  // an edit, not saved
  refreshSongStatus(state, ui);
  const std::string folder = std::filesystem::temp_directory_path().string();

  for (const std::string& path : {folder + "/no-such-file.mid", folder}) {
    SCOPED_TRACE(path);
    ui.messages.clear();
    openChosenPath(state, ui, path);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message is built from the path but names only its file part, as the gone.mid check at
    // the end shows.
    EXPECT_EQ(ui.messages[0].text, notOpenedMessage(path).text);
    EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
    EXPECT_EQ(dump(state.store.songEvents), "0:90 3C 40, 100:80 3C 00");
    EXPECT_EQ(state.document.currentPath, file.path());
    EXPECT_TRUE(songChanged(state.document));
  }
  EXPECT_EQ(notOpenedMessage("/songs/gone.mid").text, "The file \"gone.mid\" could not be opened.");
}

}  // namespace
}  // namespace sonvel
