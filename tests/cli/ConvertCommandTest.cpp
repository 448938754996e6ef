/*
 * Runs the sonvel-cli binary through a shell, with standard error merged into standard output, in
 * a folder made fresh for each test. Converting must keep what dump reports and give the same
 * bytes when repeated. The drums command must write a bank image whose song pattern matches the
 * dump. Bad arguments must give exit code 2 and bad paths exit code 1, each with a message saying
 * why.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/Shell.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int exitCode = -1;
  std::string out;  // standard output followed by standard error
};

CliRun cli(const std::string& arguments) {
  const test::ShellResult result =
      test::runShell(std::string(SONVEL_CLI_PATH) + " " + arguments + " 2>&1");
  return {result.exitCode, result.out};
}

using test::readFile;

class ConvertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps parallel test processes apart, and remove_all first
    // clears anything an earlier run left under the same name.
    dir = fs::temp_directory_path() / ("sonvel-convert-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Single quotes keep the shell from splitting a path that contains spaces.
  std::string at(const char* name) const { return "'" + (dir / name).string() + "'"; }

  fs::path dir;
  const std::string sample = "'" SONVEL_TEST_DATA "/sample.mid'";
};

TEST_F(ConvertCommandTest, AConvertedSongOpensAsTheOriginalDoesAndConvertsToItself) {
  const CliRun converted = cli("convert " + sample + " " + at("once.mid"));
  ASSERT_EQ(converted.exitCode, 0) << converted.out;
  EXPECT_EQ(converted.out, "");
  EXPECT_EQ(cli("dump " + at("once.mid")).out, cli("dump " + sample).out);

  ASSERT_EQ(cli("convert " + at("once.mid") + " " + at("twice.mid")).exitCode, 0);
  // Converting the output again must give identical bytes, so one pass already reaches a form that
  // converts to itself.
  EXPECT_EQ(readFile(dir / "twice.mid"), readFile(dir / "once.mid"));
}

TEST_F(ConvertCommandTest, DrumsSavesTheBankDerivedFromTheSong) {
  const CliRun drums = cli("drums " + sample + " " + at("song.vdr"));
  ASSERT_EQ(drums.exitCode, 0) << drums.out;
  const std::string image = readFile(dir / "song.vdr");
  // 63748 is a 4-byte tag, plus 32 patterns of 1988 bytes, plus a 128-byte song pattern, so the
  // pattern starts at 4 + 32 × 1988 = 63620.
  ASSERT_EQ(image.size(), 63748u);
  EXPECT_EQ(image.substr(0, 4), "1.00");
  const std::string dump = cli("dump " + sample).out;
  // 15 is the length of "songPattern":" so at points at the first character of the value.
  const size_t at = dump.find("\"songPattern\":\"") + 15;
  const std::string songPattern = dump.substr(at, dump.find('"', at) - at);
  EXPECT_FALSE(songPattern.empty());
  // c_str() stops at the first zero byte, so this reads the stored pattern up to its terminator.
  EXPECT_EQ(std::string(image.c_str() + 63620), songPattern);
}

TEST_F(ConvertCommandTest, FailuresGiveExitCodesAndSayWhy) {
  struct Case {
    std::string arguments;
    int exitCode;
    std::string says;
  };
  const Case cases[] = {
      {"convert " + sample, 2, "usage: sonvel-cli convert IN.mid OUT.mid"},
      {"drums", 2, "usage: sonvel-cli drums IN.mid OUT.vdr"},
      {"convert " + at("missing.mid") + " " + at("out.mid"), 1, "the file could not be opened"},
      {"convert " + sample + " " + at("no/out.mid"), 1,
       "There has been an error saving the MIDI file"},
      {"drums " + sample + " " + at("no/out.vdr"), 1,
       "There has been an error saving the .vdr file."},
  };
  for (const Case& c : cases) {
    const CliRun run = cli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
  }
  // The missing-input case named out.mid as its output; a failed open must not create it.
  EXPECT_FALSE(fs::exists(dir / "out.mid"));
}

}  // namespace
}  // namespace sonvel
