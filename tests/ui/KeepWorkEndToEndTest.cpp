// The real program on a real X display, where the user's work is at stake: a song edited and
// then killed is restored at the next start, and a computer key held long enough for X to repeat
// it records one note.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <regex>
#include <string>

#include "QtTestApp.h"
#include "support/Shell.h"

namespace sonvel {
namespace {

// A format 0 song, one tick per ms: a drum note of key 36 from 0 to 1000 ms and a controller.
const unsigned char SONG[] = {
    'M', 'T',  'h',  'd',  0, 0,  0,    6,    0,    0,    0,    1,    0x03, 0x20, 'M',  'T',
    'r', 'k',  0,    0,    0, 24, 0x00, 0xFF, 0x51, 0x03, 0x0C, 0x35, 0x00, 0x00, 0x99, 36,
    100, 0x83, 0x74, 0xB9, 7, 90, 0x84, 0x1C, 0x89, 36,   0,    0x00, 0xFF, 0x2F, 0x00,
};

class KeepWorkEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::toolsOnPath({"bash", "xvfb-run", "xauth", "Xvfb", "xdotool", "pulseaudio"}));
    test::qtTestApp();
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
  }

  // Runs a script of tests/ui under xvfb-run; its output goes to run.log, shown on failure.
  void runScript(const QString& script, const QStringList& arguments) {
    QString quoted;
    for (const QString& argument : arguments) quoted += " '" + argument + "'";
    const QString command =
        QString(
            "xvfb-run -a -s '-screen 0 1280x800x24' bash '%1/tests/ui/%2' '%3'%4 '%5' > "
            "'%5/run.log' 2>&1")
            .arg(SONVEL_SOURCE_DIR, script, program, quoted, work.path());
    const int status = std::system(command.toLocal8Bit().constData());
    ASSERT_EQ(status, 0) << test::readFile(work.filePath("run.log").toStdString());
  }

  static std::string cli(const std::string& arguments) {
    const test::ShellResult result = test::runShell(std::string(SONVEL_CLI_PATH) + " " + arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments;
    return result.out;
  }

  QTemporaryDir work;
  const QString program = QFileInfo(SONVEL_CLI_PATH).dir().filePath("sonvel");
};

TEST_F(KeepWorkEndToEnd, AKilledProgramsUnsavedSongIsRestoredAtTheNextStart) {
  const QString song = work.filePath("song.mid");
  {
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(SONG), sizeof SONG);
  }
  const QString restored = work.filePath("restored.mid");
  runScript("recover_after_kill.sh", {song, restored});

  // The same edit through the command line, saved by Save as: the restored song must read the
  // same.
  const QString script = work.filePath("expected.txt");
  {
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("open song.mid\ncommand 32842 Recovered\nsave expected.mid\n");
  }
  cli("run '" + script.toStdString() + "'");
  const std::string expected = cli("dump '" + work.filePath("expected.mid").toStdString() + "'");
  EXPECT_NE(expected.find("\"Recovered\""), std::string::npos) << expected;
  EXPECT_EQ(cli("dump '" + restored.toStdString() + "'"), expected);
}

TEST_F(KeepWorkEndToEnd, AKeyHeldForTwoSecondsRecordsOneNote) {
  const QString saved = work.filePath("held.mid");
  runScript("hold_key_while_recording.sh", {saved});
  const std::string whole = cli("dump '" + saved.toStdString() + "'");
  const size_t from = whole.find("\"events\":"), to = whole.find(",\"undoEvents\"");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << whole;
  const std::string dump = whole.substr(from, to - from);
  // Events are [time, message], message = status | key << 8 | velocity << 16; Z plays key 36
  // on the drum channel, the current one at start.
  const std::regex noteOfZ(R"(\[(\d+),(\d+)\])");
  int noteOns = 0, noteEnds = 0;
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), noteOfZ);
       it != std::sregex_iterator(); ++it) {
    const long message = std::stol((*it)[2]);
    if (((message >> 8) & 0xFF) != 36 || (message & 0x0F) != 9) continue;
    const long kind = message & 0xF0, velocity = (message >> 16) & 0xFF;
    if (kind == 0x90 && velocity > 0) ++noteOns;
    if (kind == 0x80 || (kind == 0x90 && velocity == 0)) ++noteEnds;
  }
  EXPECT_EQ(noteOns, 1) << dump;
  EXPECT_EQ(noteEnds, 1) << dump;
}

}  // namespace
}  // namespace sonvel
