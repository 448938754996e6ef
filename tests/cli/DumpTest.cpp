/*
 * Runs the CLI's dump command and checks its exit code and both streams, with standard error
 * captured in a file of its own. A hand-built two-track file must print one exact JSON object. A
 * table of cases maps usage errors to exit 2, unopenable or refused files to 1 with ok false, and
 * a file that only warns to 0. The sample song must show its names, lyrics and song pattern.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "midifile/MidiBytes.h"
#include "support/Shell.h"

namespace sonvel {
namespace {

using test::Bytes;
using test::hex;
using test::operator+;

struct CliRun {
  int exitCode;
  std::string out;
  std::string err;
};

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

CliRun cli(const std::string& arguments) {
  // One file per test process: ctest runs the tests side by side.
  const std::string errPath =
      testing::TempDir() + "sonvel-cli-stderr-" + std::to_string(getpid()) + ".txt";
  const std::string command = std::string(SONVEL_CLI_PATH) + " " + arguments + " 2>" + errPath;
  const test::ShellResult shell = test::runShell(command);
  CliRun run{shell.exitCode, shell.out, test::readFile(errPath)};
  std::remove(errPath.c_str());
  return run;
}

// The drum bank as a song of one measure leaves it: 32 empty patterns of 32 steps of 100 ms.
std::string emptyDrumPatterns() {
  // Builds the expected drumPatterns array: 32 identical objects, with commas only between them.
  std::string out = "[";
  for (int p = 0; p < 32; ++p)
    out += std::string(p ? "," : "") + R"({"stepCount":32,"stepTime":100,"hits":[]})";
  return out + "]";
}

// Names expected for channels 2 to 16 when the file names none: "channel N", except the tenth
// channel, which shows as Drums.
const char* const DEFAULT_NAMES =
    R"("channel 2","channel 3","channel 4","channel 5","channel 6","channel 7","channel 8",)"
    R"("channel 9","Drums","channel 11","channel 12","channel 13","channel 14","channel 15",)"
    R"("channel 16")";

TEST(DumpCommand, PrintsTheOpenedSongAsOneJsonObject) {
  // Format 1 at 800 ticks per quarter (100 ms steps); a lyric and a name with bytes that need
  // escaping or lie above 0x7F; a program change; two tracks meeting at time 0.
  const Bytes file = test::header(1, 2, 800) +
                     test::trackOf(hex("00 FF 03 04 4C 65 61 FC  00 C0 15  00 90 3C 40") +
                                   hex("00 FF 05 06 22 5C 01 E9 2F 41") + hex("83 60 80 3C 00")) +
                     test::trackOf(hex("00 B1 07 64  00 91 30 50"));
  test::TempFile song(file);

  const CliRun run = cli("dump " + quoted(song.path()));

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  const std::string expected =
      R"({"ok":true,"messages":[],)"
      R"("timing":{"msPerStep":100,"msPerBeat":800,"beatsPerMeasure":4,"stepsPerMeasure":32},)"
      R"("channelPrograms":[21,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      "\"trackNames\":[\"Lea\u00fc\"," +
      std::string(DEFAULT_NAMES) +
      "],\"lyrics\":[[0,\"\\\"\\\\\\u0001\u00e9/A\"]],"
      // 0x90 3C 40 = 4209808, 0xB1 07 64 = 6555569, 0x91 30 50 = 5255313, 0x80 3C 00 = 15488
      R"("events":[[0,6555569],[0,4209808],[0,5255313],[480,15488]],)"
      R"("undoEvents":[],)"
      R"("songPattern":"","drumPatterns":)" +
      emptyDrumPatterns() + "}\n";
  EXPECT_EQ(run.out, expected);
}

struct ExitCase {
  const char* name;
  std::string arguments;
  int exitCode;
  const char* stdoutHas;  // part of standard output
  const char* stderrHas;  // part of standard error
};

class DumpExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(DumpExitTest, ExitCodeAndReport) {
  const ExitCase& c = GetParam();
  const CliRun run = cli(c.arguments);
  EXPECT_EQ(run.exitCode, c.exitCode);
  // Both fields are searched as parts of the output; an empty string is found in any text, so ""
  // leaves that stream unchecked.
  EXPECT_NE(run.out.find(c.stdoutHas), std::string::npos) << run.out.substr(0, 300);
  EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
}

// A function-local static is made on the first call and kept until the program ends, so the path
// stays valid when the case runs later. Its format-2 header is the kind the expected message
// refuses.
const std::string& refusedFile() {
  static const test::TempFile file(test::header(2, 1, 96) + test::track("00 90 3C 40"));
  static const std::string path = file.path();
  return path;
}

// Built the same way; this header must load with a warning and exit code 0.
const std::string& smpteFile() {
  static const test::TempFile file(test::header(0, 1, 0xE728) + test::track("00 90 3C 40"));
  static const std::string path = file.path();
  return path;
}

// Each case's name field becomes its test name, so a failure is reported by case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DumpExitTest,
    ::testing::Values(
        ExitCase{"NoSubcommand", "", 2, "", "usage:"},
        ExitCase{"UnknownSubcommand", "frobnicate x", 2, "", "usage:"},
        ExitCase{"DumpWithoutFile", "dump", 2, "", "usage: sonvel-cli dump FILE"},
        ExitCase{"MissingFile", "dump /no/such/file.mid", 1, R"({"ok":false,"messages":[],)",
                 "/no/such/file.mid: the file could not be opened"},
        ExitCase{"RefusedFile", "dump " + refusedFile(), 1,
                 R"({"ok":false,"messages":[{"text":"This MIDI file type can not be loaded for )"
                 R"(editing!","caption":"Error"}],)",
                 "This MIDI file type can not be loaded for editing!"},
        ExitCase{"SmpteWarningIsNotAFailure", "dump " + smpteFile(), 0,
                 R"({"ok":true,"messages":[{"text":"This file contains SMTPE timing so no beat )"
                 R"(alignment!","caption":"Warning"}],)",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DumpCommand, TheSampleSongReadsWithItsNamesLyricsAndDrums) {
  // Only parts are matched because the whole dump is long: names, lyrics at times 0 and 500, and
  // the song pattern.
  const CliRun run = cli("dump " + quoted(std::string(SONVEL_TEST_DATA) + "/sample.mid"));
  EXPECT_EQ(run.exitCode, 0);
  for (const char* part :
       {R"("ok":true,"messages":[])", R"("trackNames":["Melody","Bass","channel 3")",
        R"("lyrics":[[0,"Twin"],[500,"kle"])", R"("songPattern":"0011")"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace sonvel
