/*
 * Checks that the CLI binary is built without the audio libraries and still works without the
 * render module. ldd must list neither fluidsynth nor sndfile. A copy of the program in a fresh
 * folder must refuse render with exit code 1 and a message and write no file, while dump still
 * succeeds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/Shell.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

TEST(RenderModuleTest, TheProgramDoesNotLinkTheAudioLibraries) {
  const test::ShellResult libraries = test::runShell(std::string("ldd ") + SONVEL_CLI_PATH);
  ASSERT_EQ(libraries.exitCode, 0);
  EXPECT_EQ(libraries.out.find("fluidsynth"), std::string::npos) << libraries.out;
  EXPECT_EQ(libraries.out.find("sndfile"), std::string::npos) << libraries.out;
}

TEST(RenderModuleTest, WithoutTheRenderModuleRenderSaysSoAndTheRestWorks) {
  const fs::path dir =
      fs::temp_directory_path() / ("sonvel-no-module-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The copy runs from a folder that holds nothing but itself.
  fs::copy_file(SONVEL_CLI_PATH, dir / "sonvel-cli");
  const std::string program = (dir / "sonvel-cli").string();
  const std::string sample = "'" SONVEL_TEST_DATA "/sample.mid'";

  const test::ShellResult render =
      test::runShell(program + " render " + sample + " '" + (dir / "out.wav").string() + "' 2>&1");
  EXPECT_EQ(render.exitCode, 1);
  EXPECT_NE(render.out.find("built without audio rendering"), std::string::npos) << render.out;
  EXPECT_FALSE(fs::exists(dir / "out.wav"));
  // Output is thrown away; only a zero exit code matters here.
  EXPECT_EQ(test::runShell(program + " dump " + sample + " >/dev/null").exitCode, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sonvel
