/*
 * Drives the sonvel-cli executable through a shell, as a user would, and checks the audio files it
 * writes by reading their headers with libsndfile. Each test gets a fresh folder named after the
 * process id, made in SetUp and removed in TearDown. cli() runs a command line inside that folder
 * with standard error folded into the output, and infoOf() reads the header of a file there. The
 * tests cover rendering to WAV and FLAC, exits on error, and the export command in a script.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Shell.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test processes apart, and remove_all first clears whatever
    // an earlier run with the same id left behind.
    dir = fs::temp_directory_path() / ("sonvel-render-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs sonvel-cli in dir; standard output followed by standard error.
  test::ShellResult cli(const std::string& arguments) const {
    // Relative output paths in the arguments land in dir because of the cd, and 2>&1 puts the
    // error messages into out, which the error test searches.
    return test::runShell("cd '" + dir.string() + "' && " + SONVEL_CLI_PATH + " " + arguments +
                          " 2>&1");
  }
  SF_INFO infoOf(const char* name) const {
    SF_INFO info{};
    // When the file is missing or unreadable, sf_open returns null and the zeroed SF_INFO comes
    // back, so its format, samplerate and frames compare as zero.
    if (SNDFILE* file = sf_open((dir / name).c_str(), SFM_READ, &info)) sf_close(file);
    return info;
  }

  fs::path dir;
  // Pre-quoted so it drops straight into a command line; SONVEL_TEST_DATA is joined to the
  // literals at compile time.
  const std::string sample = "'" SONVEL_TEST_DATA "/sample.mid'";
};

TEST_F(RenderCommandTest, RendersTheSongAsWavOrFlacAtTheChosenRate) {
  const test::ShellResult wav = cli("render " + sample + " song.wav");
  ASSERT_EQ(wav.exitCode, 0) << wav.out;
  EXPECT_EQ(wav.out, "");
  // With no options the output is 16-bit WAV at 44100 Hz in stereo; more than 44100 frames means
  // more than one second of audio.
  EXPECT_EQ(infoOf("song.wav").format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(infoOf("song.wav").samplerate, 44100);
  EXPECT_EQ(infoOf("song.wav").channels, 2);
  EXPECT_GT(infoOf("song.wav").frames, 44100);

  // The upper-case extension must still select FLAC.
  const test::ShellResult flac = cli("render --rate 48000 " + sample + " song.FLAC");
  ASSERT_EQ(flac.exitCode, 0) << flac.out;
  EXPECT_EQ(infoOf("song.FLAC").format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  EXPECT_EQ(infoOf("song.FLAC").samplerate, 48000);
}

TEST_F(RenderCommandTest, ErrorsGiveAMessageAndAnExitCodeAndLeaveNoFile) {
  struct Case {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  // Exit code 1 marks failures while rendering (input, sound font, output folder) and 2 marks bad
  // command lines; messages are matched as substrings, so only the start of the rate message is
  // fixed.
  const Case cases[] = {
      {"render missing.mid out.wav", 1, "missing.mid: the file could not be opened"},
      {"render " + sample + " out.wav --sound-font none.sf2", 1,
       "The sound font none.sf2 could not be loaded."},
      {"render " + sample + " 'no folder/out.wav'", 1,
       "no folder/out.wav could not be written: No such file or directory"},
      {"render " + sample + " out.mp3", 2, "the output file must end in .wav or .flac"},
      {"render " + sample + " out.wav --rate 1000", 2, "the rate must be"},
      {"render " + sample + " out.wav --sound-font", 2, "usage: sonvel-cli render"},
      {"render " + sample, 2, "usage: sonvel-cli render"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::ShellResult result = cli(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
    // After every case the folder must still be empty: no output and no partial file.
    EXPECT_TRUE(fs::is_empty(dir));
  }
}

TEST_F(RenderCommandTest, ExportAudioInAScriptRendersTheOpenSong) {
  // The script opens the sample and exports with a relative path, which lands in dir because cli
  // changes to it first.
  std::ofstream(dir / "export.txt") << "open " SONVEL_TEST_DATA "/sample.mid\n"
                                    << "command file/export-audio song.flac\n";
  const test::ShellResult result = cli("run export.txt");
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(infoOf("song.flac").format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  EXPECT_GT(infoOf("song.flac").frames, 44100);
}

}  // namespace
}  // namespace sonvel
