// The real program on a real X display: it starts, a song is opened through File > Open by
// typing its path into the dialog or named on the command line, and known pixels of the note
// view show the song.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "QtTestApp.h"
#include "WindowScript.h"
#include "support/Shell.h"

namespace sonvel {
namespace {

// A format 0 song with 800 ticks per quarter and 800 ms per quarter (one tick per ms): on the
// drum channel a note of key 36, velocity 100, from 0 to 1000 ms, a controller at 500 ms and a
// pitch-wheel value of 64 at 800 ms.
const unsigned char SONG[] = {
    'M',  'T',  'h',  'd',  0,    0,    0,    6,  0, 0, 0, 1, 0x03, 0x20,  // format 0, 1 track, 800
    'M',  'T',  'r',  'k',  0,    0,    0,    31,                          // track length
    0x00, 0xFF, 0x51, 0x03, 0x0C, 0x35, 0x00,                              // tempo 800000 us
    0x00, 0x99, 36,   100,                                                 // 0: note-on
    0x83, 0x74, 0xB9, 7,    90,                                            // 500: volume
    0x82, 0x2C, 0xE9, 0,    64,                                            // 800: pitch wheel 64
    0x81, 0x48, 0x89, 36,   0,                                             // 1000: note-off
    0x00, 0xFF, 0x2F, 0x00,                                                // end of track
};

// Runs the program under Xvfb with the song opened the given way ("dialog" or "argument") and
// checks the song's pixels on the screenshot; returns the program's console output.
std::string showSongInRealWindow(const char* how) {
  QTemporaryDir work;
  EXPECT_TRUE(work.isValid());
  const QString song = work.filePath("song.mid");
  {
    QFile file(song);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(SONG), sizeof SONG);
  }
  const QString program = QFileInfo(SONVEL_CLI_PATH).dir().filePath("sonvel");
  EXPECT_TRUE(QFile::exists(program)) << program.toStdString();
  const QString shot = work.filePath("shot.png");
  const int status = test::runWindowScript(
      "open_song_in_window.sh", {program, song, shot, work.path(), how}, work.filePath("run.log"));
  QFile log(work.filePath("run.log"));
  log.open(QIODevice::ReadOnly);
  EXPECT_EQ(status, 0) << log.readAll().toStdString();

  const QImage screen(shot);
  EXPECT_FALSE(screen.isNull());
  // Without a window manager the window sits at the screen's corner; the note view's top frame
  // is the black row right above the first grid-coloured pixel of column 3.
  int frame = -1;
  for (int y = 0; y < 200 && y < screen.height() && frame < 0; ++y) {
    if ((screen.pixel(3, y) & 0xFFFFFF) == 0x204060) frame = y - 1;
  }
  EXPECT_GT(frame, 0) << "no note view found";
  if (frame <= 0) return {};
  const int top = frame - 32;  // screen row of client row 0
  auto at = [&](int x, int clientRow) { return screen.pixel(x, top + clientRow) & 0xFFFFFF; };
  EXPECT_EQ(at(3, 32), 0x000000u);    // frame
  EXPECT_EQ(at(252, 35), 0x408040u);  // note outline, key 36, rows 32-41
  EXPECT_EQ(at(254, 35), 0x006400u);  // fill: velocity 100
  EXPECT_EQ(at(254, 42), 0x204060u);  // the note ends at 1000 ms
  EXPECT_EQ(at(10, 37), 0x8020FFu);   // controller tick at 500 ms
  EXPECT_EQ(at(448, 40), 0xFF2080u);  // pitch-wheel tick, value 64
  EXPECT_EQ(at(453, 40), 0xFF2080u);
  QFile console(work.filePath("sonvel-1.log"));
  EXPECT_TRUE(console.open(QIODevice::ReadOnly)) << "no console output file";
  return console.readAll().toStdString();
}

TEST(WindowEndToEnd, OpenedSongShowsInTheRealWindow) {
  ASSERT_TRUE(
      test::toolsOnPath({"bash", "xvfb-run", "xauth", "Xvfb", "xdotool", "import", "pulseaudio"}));
  test::qtTestApp();
  showSongInRealWindow("dialog");
}

// sonvel FILE opens FILE at start; the sound and MIDI systems' probing (this machine has no
// sound card and no JACK server) leaves the console quiet.
TEST(WindowEndToEnd, ASongNamedOnTheCommandLineShowsAtStartOnAQuietConsole) {
  ASSERT_TRUE(
      test::toolsOnPath({"bash", "xvfb-run", "xauth", "Xvfb", "xdotool", "import", "pulseaudio"}));
  test::qtTestApp();
  const std::string console = showSongInRealWindow("argument");
  for (const char* probe : {"ALSA lib", "jack server", "Cannot connect to server", "JackShm",
                            "MidiOutAlsa", "MidiInAlsa", "MidiOutJack", "MidiInJack"}) {
    EXPECT_EQ(console.find(probe), std::string::npos) << probe << " in:\n" << console;
  }
}

// Two runs of the real program for one user: the first shows the input warning and turns the
// Metronome off; the second starts quietly with the Metronome off and turns it on again.
TEST(WindowEndToEnd, SettingsSurviveARestartOfTheProgram) {
  ASSERT_TRUE(test::toolsOnPath({"bash", "xvfb-run", "xauth", "Xvfb", "xdotool", "pulseaudio"}));
  test::qtTestApp();
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString program = QFileInfo(SONVEL_CLI_PATH).dir().filePath("sonvel");
  const int status = test::runWindowScript("settings_survive_restart.sh", {program, work.path()},
                                           work.filePath("runs.log"));
  auto read = [&](const QString& name) {
    QFile file(work.filePath(name));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
  };
  const QString runs = read("runs.log");
  ASSERT_EQ(status, 0) << runs.toStdString();
  EXPECT_TRUE(runs.contains("run 1 boxes 1")) << runs.toStdString();
  EXPECT_TRUE(runs.contains("run 2 boxes 0")) << runs.toStdString();
  const QString first = read("after-run1.conf");
  EXPECT_TRUE(first.contains("metronome=false")) << first.toStdString();
  EXPECT_TRUE(first.contains("noInputDeviceShown=true")) << first.toStdString();
  EXPECT_TRUE(read("after-run2.conf").contains("metronome=true"));
}

}  // namespace
}  // namespace sonvel
