#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/Shell.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

using test::readFile;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the scripts of tests/data/scripts from a copy in a fresh folder, so that their saves
// land there.
class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sonvel-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(SONVEL_TEST_DATA) / "scripts", dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  CliResult run(const std::string& script) {
    const fs::path errPath = dir / "stderr.txt";
    const std::string command = std::string(SONVEL_CLI_PATH) + " run '" + (dir / script).string() +
                                "' 2>'" + errPath.string() + "'";
    const test::ShellResult shell = test::runShell(command);
    return {shell.exitCode, shell.out, readFile(errPath)};
  }

  // Each dump line against the expected one, so a failure shows the whole object that differs.
  void expectDumps(const CliResult& result, const std::string& expectedFile) {
    const std::vector<std::string> expected = linesOf(readFile(dir / expectedFile));
    const std::vector<std::string> actual = linesOf(result.out);
    ASSERT_EQ(actual.size(), expected.size()) << result.out;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "dump " << i;
  }

  fs::path dir;
};

// Pickers, a selection, 32nd Notes, Copy, Paste Special with its answer, Track Name, Drum Edit's
// song pattern, Tempo (halving every time) and Beats, cancelled dialogs and Undo.
TEST_F(RunCommand, EditsASongThroughTheMenusAndPickers) {
  const CliResult result = run("edit-commands.txt");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  expectDumps(result, "edit-commands.expected");
}

// Open, Tempo, Save as and Open again give the halved song; a refused file and a missing one
// do not stop the script and report ok false, the missing one with a message naming it.
TEST_F(RunCommand, OpensSavesAndGoesOnAfterAFailedOpen) {
  const CliResult result = run("open-save.txt");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  expectDumps(result, "open-save.expected");
  EXPECT_TRUE(fs::exists(dir / "halved.mid"));
}

// A Delete command with nothing to remove between a selection and Select All: Cut then takes
// only the note the rectangle selected.
TEST_F(RunCommand, ADeletionThatRemovesNothingKeepsTheSelection) {
  const CliResult result = run("delete-keeps-selection.txt");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  expectDumps(result, "delete-keeps-selection.expected");
}

// A changed song meets "Save changes" at New and Open: discard unless the script says
// otherwise; cancel stops the command, save writes the song to its file (keeping the original).
TEST_F(RunCommand, TheScriptAnswersTheSaveChangesQuestion) {
  const std::string original = readFile(dir / "two-notes.mid");
  std::ofstream(dir / "changes.txt") << "open two-notes.mid\nprogram 7\ndump\nchanges cancel\n"
                                        "open three-notes.mid\ncommand 32771\ndump\n"
                                        "changes save\nopen three-notes.mid\ndump\n"
                                        "changes later\n";
  const CliResult result = run("changes.txt");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("changes.txt:11: expected save, discard or cancel"), std::string::npos)
      << result.err;
  const std::vector<std::string> dumps = linesOf(result.out);
  ASSERT_EQ(dumps.size(), 3u) << result.out;
  EXPECT_EQ(dumps[1], dumps[0]) << "Cancel left the song as it was";
  EXPECT_NE(dumps[2], dumps[0]);
  EXPECT_EQ(readFile(dir / "two-notes.mid~"), original);
  EXPECT_NE(readFile(dir / "two-notes.mid"), original);
}

TEST_F(RunCommand, ABadLineStopsTheScriptWithItsNumber) {
  const CliResult unknown = run("unknown-line.txt");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("unknown-line.txt:4: unknown line"), std::string::npos) << unknown.err;

  const CliResult badAnswer = run("bad-answer.txt");  // Tempo 300: outside 25-200
  EXPECT_EQ(badAnswer.exitCode, 2);
  EXPECT_EQ(linesOf(badAnswer.out).size(), 1u) << "the dump before the bad line ran";
  EXPECT_NE(badAnswer.err.find("bad-answer.txt:2:"), std::string::npos) << badAnswer.err;
}

// A name that is no menu path, an item that cannot be chosen, and a number without a command
// stop the script like any bad line.
TEST_F(RunCommand, ACommandThatIsNotInTheMenusStopsTheScript) {
  for (const char* line : {"command edit/nope", "command edit/insert/patch-change", "command 32814",
                           "command edit/paste-special", "command 12345"}) {
    std::ofstream(dir / "bad-command.txt") << "dump\n" << line << "\ndump\n";
    const CliResult result = run("bad-command.txt");
    EXPECT_EQ(result.exitCode, 2) << line;
    EXPECT_EQ(linesOf(result.out).size(), 1u) << line;
    EXPECT_NE(result.err.find("bad-command.txt:2: not a command name or id of the menus"),
              std::string::npos)
        << line << ": " << result.err;
  }
}

// The list names every command a script can run, with its number, and leaves out the item that
// cannot be chosen.
TEST(CommandsCommand, ListsEveryRunnableCommandByNameAndNumber) {
  const test::ShellResult listed = test::runShell(std::string(SONVEL_CLI_PATH) + " commands");
  EXPECT_EQ(listed.exitCode, 0);
  const std::vector<std::string> lines = linesOf(listed.out);
  EXPECT_EQ(lines.size(), 69u) << listed.out;
  for (const char* line :
       {"file/new 32771", "edit/paste-special/transpose 32779", "edit/delete/measure 32830",
        "edit/delete-notes 32900", "file/open-recent/8 32918", "help/about 104",
        "midi/select-output 32860", "midi/sound-font 32861"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  EXPECT_EQ(listed.out.find("edit/insert/patch-change "), std::string::npos);
  EXPECT_EQ(test::runShell(std::string(SONVEL_CLI_PATH) + " commands extra 2>/dev/null").exitCode,
            2);
}

TEST_F(RunCommand, AMissingScriptIsAFileError) {
  EXPECT_EQ(run("no-such-script.txt").exitCode, 1);
}

}  // namespace
}  // namespace sonvel
