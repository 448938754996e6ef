// The real program on a real X display, where the user's work is at stake: a song edited and
// then killed is restored at the next start, and a computer key held long enough for X to repeat
// it records one note.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "QtTestApp.h"
#include "WindowScript.h"
#include "model/TimedMessage.h"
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

  // Runs a script of tests/ui with the program, ARGUMENTS and the work folder; its output goes
  // to run.log, shown on failure.
  void runScript(const QString& script, QStringList arguments) {
    arguments.prepend(program);
    arguments.append(work.path());
    const int status = test::runWindowScript(script, arguments, work.filePath("run.log"));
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

// Held for two seconds, Z repeats in the X server about 25 times a second; the recording holds
// its one note (Z plays key 36 on the drum channel, the current one at start).
TEST_F(KeepWorkEndToEnd, AKeyHeldForTwoSecondsRecordsOneNote) {
  const QString saved = work.filePath("held.mid");
  runScript("hold_key_while_recording.sh", {saved});
  const std::string dump = cli("dump '" + saved.toStdString() + "'");
  const QJsonArray events =
      QJsonDocument::fromJson(QByteArray::fromStdString(dump)).object()["events"].toArray();
  ASSERT_EQ(events.size(), 2) << dump;
  const auto message = [&](int index) {
    return static_cast<uint32_t>(events[index].toArray()[1].toInteger());
  };
  EXPECT_EQ(message(0) & 0xFFFFu, 0x2499u) << dump;  // note-on of key 36, channel index 9
  EXPECT_GT(data2Of(message(0)), 0) << dump;
  EXPECT_TRUE(endsNoteOf(message(0), message(1))) << dump;
}

}  // namespace
}  // namespace sonvel
