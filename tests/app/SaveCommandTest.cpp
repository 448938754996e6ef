/*
 * Tests Save as and the MIDI file it writes. They check that the path is asked for and remembered
 * only when given, and that a failed write is reported without creating anything in the folder.
 * They also check that a written song reads back through openSong, and that two outside readers,
 * midicsv and Python's mido, see exactly the expected tracks. Each test gets its own temporary
 * folder from SetUp and TearDown. makeSong builds the one song shared by the round-trip and reader
 * tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/DrumFileCommands.h"
#include "app/OpenCommand.h"
#include "app/SaveCommand.h"
#include "midifile/MidiFileWriter.h"
#include "support/FakeUserInterface.h"
#include "support/Shell.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;
using test::dump;
using test::fill;

// Walks the lyric list from its head and joins each entry as "time:text" with ", ", so an empty
// list gives "" and two lists compare as plain strings.
std::string lyrics(const EventStore& store) {
  std::string out;
  for (const TextEvent* l = store.lyricList.head(); l != nullptr; l = l->next)
    out += (out.empty() ? "" : ", ") + std::to_string(l->time) + ":" + std::string(l->textView());
  return out;
}

// Standard output of a command, and its exit status.
std::pair<std::string, int> run(const std::string& command) {
  // Only standard output and the exit code are kept; callers add 2>&1 when they want a reader's
  // complaints to land in the compared text.
  const test::ShellResult result = test::runShell(command);
  return {result.out, result.exitCode};
}

class SaveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and separate tests out of each other's
    // folders; remove_all clears anything a killed earlier run left behind.
    dir = fs::temp_directory_path() /
          ("sonvel-save-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A song over channels 0, 3 and 9 with programs, names, lyrics and a 3/4 meter at 62 ms steps.
  void makeSong() {
    // The events for channel 0 end at 17300, channel 3 at 17200 and channel 9 at 17100, so each
    // track's end time differs in the expected output.
    fill(app.store.songEvents,
         "0:B0 07 64, 0:93 40 50, 500:90 3C 40, 500:93 3E 40, 700:90 43 40, 700:B3 0A 20, "
         "900:E3 00 48, 1000:D0 30, 16884:80 3C 00, 16884:83 40 00, 17000:99 24 7F, "
         "17100:89 24 00, 17200:83 3E 00, 17300:80 43 00");
    app.channelPrograms[0] = 5;
    app.channelPrograms[3] = 40;
    app.channelPrograms[9] = 0;
    app.store.trackName(0).setText("Piano part");
    // Thirty-one 'v' characters; both readers must return the whole name unchanged.
    app.store.trackName(3).setText(std::string(31, 'v'));
    app.store.lyricList.append(500)->setText("Hel");
    app.store.lyricList.append(700)->setText("lo");
    app.store.lyricList.append(17000)->setText("world and all of it, once more!");
    // msPerStep 62, msPerBeat 496, beatsPerMeasure 3, stepsPerMeasure 24, as the round-trip test
    // checks field by field.
    app.timing = {62, 496, 3, 24};
  }

  fs::path dir;
  AppState app{256};
  test::FakeUserInterface ui;
};

TEST_F(SaveCommandTest, SaveAsAsksForAPathRemembersItAndWritesTheFile) {
  std::string lastPath = "/old/song.mid";
  // The first dialog answer is a cancel and the second a path, so one test covers both outcomes in
  // order.
  ui.pathAnswers = {std::nullopt, (dir / "a.mid").string()};
  saveAsCommand(app, ui, lastPath);  // cancelled
  EXPECT_EQ(lastPath, "/old/song.mid");
  EXPECT_TRUE(fs::is_empty(dir));
  saveAsCommand(app, ui, lastPath);
  EXPECT_EQ(lastPath, (dir / "a.mid").string());
  // Even the empty song is written as a file of fixed size, so any change in what is written for
  // it shows up here.
  EXPECT_EQ(fs::file_size(dir / "a.mid"), 14u + 8 + 35);

  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  const FileDialogRequest& request = ui.fileDialogs[0];
  EXPECT_EQ(request.title, "Save Midi File");
  EXPECT_EQ(request.filters,
            (std::vector<std::pair<std::string, std::string>>{{"MIDI files", "*.mid;*.midi;*.kar"},
                                                              {" MIDI Files", "*.mid;*.midi"},
                                                              {" Karaoke Files", "*.kar"}}));
  EXPECT_EQ(request.defaultExtension, "mid");
  EXPECT_EQ(request.lastPath, "/old/song.mid");
  EXPECT_TRUE(request.save);
  // Saving alone must redraw nothing.
  EXPECT_EQ(ui.viewRepaints + ui.windowRepaints, 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaveCommandTest, ASaveThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
  std::string lastPath;
  // The parent folder does not exist, so the write fails and only the error message is expected.
  ui.pathAnswers = {(dir / "missing" / "a.mid").string()};
  saveAsCommand(app, ui, lastPath);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
  EXPECT_EQ(ui.messages[0].text.rfind("There has been an error saving the MIDI file: ", 0), 0u);

  // A directory in the file's place is not replaced.
  fs::create_directories(dir / "taken.mid" / "inside");
  ui.pathAnswers = {(dir / "taken.mid").string()};
  saveAsCommand(app, ui, lastPath);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(fs::is_directory(dir / "taken.mid" / "inside"));
  // Only taken.mid remains in the folder, so the failed save left no extra file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SaveCommandTest, AWrittenSongReadsBackAsItWasSaved) {
  makeSong();
  std::string lastPath;
  ui.pathAnswers = {(dir / "song.mid").string()};
  saveAsCommand(app, ui, lastPath);
  ASSERT_TRUE(ui.messages.empty());

  AppState back{256};
  ASSERT_EQ(openSong(back, ui, (dir / "song.mid").string()), ReadStatus::Read);
  // Each channel's events keep their times and order; at equal times the later channel's
  // note-ons follow and its other messages precede, as tracks merge.
  EXPECT_EQ(dump(back.store.songEvents),
            "0:B0 07 64, 0:93 40 50, 500:90 3C 40, 500:93 3E 40, 700:B3 0A 20, 700:90 43 40, "
            "900:E3 00 48, 1000:D0 30 00, 16884:83 40 00, 16884:80 3C 00, 17000:99 24 7F, "
            "17100:89 24 00, 17200:83 3E 00, 17300:80 43 00");
  EXPECT_EQ(back.channelPrograms, app.channelPrograms);
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ(back.store.trackName(c).textView(), app.store.trackName(c).textView());
  EXPECT_EQ(lyrics(back.store), lyrics(app.store));
  EXPECT_EQ(back.timing.msPerStep, 62);
  EXPECT_EQ(back.timing.msPerBeat, 496);
  EXPECT_EQ(back.timing.beatsPerMeasure, 3);
  EXPECT_EQ(back.timing.stepsPerMeasure, 24);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaveCommandTest, LyricsBesideChannelSixteenReadBackFromTheirOwnTrack) {
  // Channel 15 is the last channel, so the lyrics must still read back from a track of their own
  // after it, together with channel 15's name.
  fill(app.store.songEvents, "0:9F 40 50, 200:8F 40 00");
  app.store.trackName(15).setText("Top");
  app.store.lyricList.append(100)->setText("la");
  const std::string path = (dir / "song.mid").string();
  // writeMidiFile is called directly, without a dialog, and reports success as a bool.
  ASSERT_TRUE(writeMidiFile(path, app.store, app.timing, app.channelPrograms, ui));

  AppState back{64};
  ASSERT_EQ(openSong(back, ui, path), ReadStatus::Read);
  EXPECT_EQ(dump(back.store.songEvents), "0:9F 40 50, 200:8F 40 00");
  EXPECT_EQ(lyrics(back.store), "100:la");
  EXPECT_EQ(back.store.trackName(15).textView(), "Top");
  EXPECT_TRUE(ui.messages.empty());
}

// Two independent readers must take a written file without complaint and see what was written.
// Their views of the song of makeSong are compared as whole text.

TEST_F(SaveCommandTest, MidicsvReadsTheWrittenFileAsWritten) {
  // ASSERT stops the test when midicsv is not on PATH instead of comparing against empty output.
  ASSERT_TRUE(test::toolsOnPath({"midicsv"}));
  makeSong();
  const std::string path = (dir / "song.mid").string();
  ASSERT_TRUE(writeMidiFile(path, app.store, app.timing, app.channelPrograms, ui));
  const auto [csv, status] = run("midicsv '" + path + "' 2>&1");
  EXPECT_EQ(status, 0);

  // A channel with no events still gets a track holding program 0 and the title "channel N", where
  // N is the channel plus one; midicsv numbers that track c + 1 because track 0 is the header.
  auto emptyTrack = [](int c) {
    const std::string t = std::to_string(c + 1) + ", 0, ";
    return t + "Start_track\n" + t + "Program_c, " + std::to_string(c) + ", 0\n" + t +
           "Title_t, \"channel " + std::to_string(c + 1) + "\"\n" + t + "End_track\n";
  };
  // Header format 1, 11 tracks, 496 ticks per beat. Tempo 496000 microseconds per beat is
  // msPerBeat 496 times 1000. Time_signature 3, 2 is 3/4, since the denominator is stored as a
  // power of two.
  std::string want =
      "0, 0, Header, 1, 11, 496\n"
      "1, 0, Start_track\n1, 0, Tempo, 496000\n1, 0, Time_signature, 3, 2, 24, 8\n"
      "1, 0, Program_c, 0, 5\n1, 0, Title_t, \"Piano part\"\n1, 0, Control_c, 0, 7, 100\n"
      "1, 500, Note_on_c, 0, 60, 64\n1, 700, Note_on_c, 0, 67, 64\n"
      "1, 1000, Channel_aftertouch_c, 0, 48\n1, 16884, Note_off_c, 0, 60, 0\n"
      "1, 17300, Note_off_c, 0, 67, 0\n1, 17300, End_track\n";
  for (int c : {1, 2}) want += emptyTrack(c);
  // Channel 3's pitch bend E3 00 48 is read as 0x48 << 7 | 0x00, giving 72 * 128 = 9216.
  want += "4, 0, Start_track\n4, 0, Program_c, 3, 40\n4, 0, Title_t, \"" + std::string(31, 'v') +
          "\"\n4, 0, Note_on_c, 3, 64, 80\n4, 500, Note_on_c, 3, 62, 64\n"
          "4, 700, Control_c, 3, 10, 32\n4, 900, Pitch_bend_c, 3, 9216\n"
          "4, 16884, Note_off_c, 3, 64, 0\n4, 17200, Note_off_c, 3, 62, 0\n4, 17200, End_track\n";
  for (int c : {4, 5, 6, 7, 8}) want += emptyTrack(c);
  // The lyrics come on track 11 with channel 10's program and a "channel 11" title, although the
  // song has no channel 10 events; that track ends at the last lyric, 17000.
  want +=
      "10, 0, Start_track\n10, 0, Program_c, 9, 0\n10, 0, Title_t, \"Drums\"\n"
      "10, 17000, Note_on_c, 9, 36, 127\n10, 17100, Note_off_c, 9, 36, 0\n"
      "10, 17100, End_track\n"
      "11, 0, Start_track\n11, 0, Program_c, 10, 0\n11, 0, Title_t, \"channel 11\"\n"
      "11, 500, Lyric_t, \"Hel\"\n11, 700, Lyric_t, \"lo\"\n"
      "11, 17000, Lyric_t, \"world and all of it, once more!\"\n11, 17000, End_track\n"
      "0, 0, End_of_file\n";
  EXPECT_EQ(csv, want);
}

TEST_F(SaveCommandTest, MidoReadsTheWrittenFileAsWritten) {
  // Debian's interpreter, where python3-mido is installed, whatever python3 comes first on PATH.
  const std::string python =
      ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  ASSERT_EQ(run(python + " -c 'import mido' 2>/dev/null").second, 0)
      << "python3-mido is missing (scripts/setup.sh installs it)";
  makeSong();
  const std::string path = (dir / "song.mid").string();
  ASSERT_TRUE(writeMidiFile(path, app.store, app.timing, app.channelPrograms, ui));
  // The script adds up the delta times into absolute ticks. It prints meta messages as their type
  // and values and all other messages as hex bytes, so channel events compare byte for byte.
  const fs::path script = dir / "read.py";
  {
    std::ofstream out(script);
    out << "import sys, mido\n"
           "f = mido.MidiFile(sys.argv[1])\n"
           "print(f.type, f.ticks_per_beat, len(f.tracks))\n"
           "for i, track in enumerate(f.tracks):\n"
           "    t = 0\n"
           "    for m in track:\n"
           "        t += m.time\n"
           "        if m.is_meta:\n"
           "            d = m.dict(); d.pop('time'); d.pop('type')\n"
           "            print(i, t, m.type, *d.values())\n"
           "        else:\n"
           "            print(i, t, m.hex())\n";
  }
  const auto [text, status] = run(python + " '" + script.string() + "' '" + path + "' 2>&1");
  EXPECT_EQ(status, 0);

  auto emptyTrack = [](int c) {
    const std::string t = std::to_string(c) + " 0 ";
    char program[8];
    // The program change byte is 0xC0 plus the channel with program 0; for c = 4 it prints "C4
    // 00".
    std::snprintf(program, sizeof program, "C%X 00", c);
    return t + program + "\n" + t + "track_name channel " + std::to_string(c + 1) + "\n" + t +
           "end_of_track\n";
  };
  // "1 496 11" is file type 1, 496 ticks per beat and 11 tracks. mido numbers tracks from 0 and
  // prints the time signature denominator directly as 4.
  std::string want =
      "1 496 11\n"
      "0 0 set_tempo 496000\n0 0 time_signature 3 4 24 8\n0 0 C0 05\n0 0 track_name Piano part\n"
      "0 0 B0 07 64\n0 500 90 3C 40\n0 700 90 43 40\n0 1000 D0 30\n0 16884 80 3C 00\n"
      "0 17300 80 43 00\n0 17300 end_of_track\n";
  for (int c : {1, 2}) want += emptyTrack(c);
  want += "3 0 C3 28\n3 0 track_name " + std::string(31, 'v') +
          "\n3 0 93 40 50\n3 500 93 3E 40\n3 700 B3 0A 20\n3 900 E3 00 48\n3 16884 83 40 00\n"
          "3 17200 83 3E 00\n3 17200 end_of_track\n";
  for (int c : {4, 5, 6, 7, 8}) want += emptyTrack(c);
  want +=
      "9 0 C9 00\n9 0 track_name Drums\n9 17000 99 24 7F\n9 17100 89 24 00\n"
      "9 17100 end_of_track\n"
      "10 0 CA 00\n10 0 track_name channel 11\n10 500 lyrics Hel\n10 700 lyrics lo\n"
      "10 17000 lyrics world and all of it, once more!\n10 17000 end_of_track\n";
  EXPECT_EQ(text, want);
}

}  // namespace
}  // namespace sonvel
