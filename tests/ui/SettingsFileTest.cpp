// The remembered choices in their INI file, in a config folder of the test's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtTestApp.h"
#include "ui/QtSettings.h"

namespace sonvel {
namespace {

TEST(SettingsFile, ChoicesLandInTheConfigFolderAndAreReadBackByANewRun) {
  test::qtTestApp();
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  const QByteArray before = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const QString path = config.filePath("sonvel/sonvel.conf");
  EXPECT_EQ(QtSettings::defaultPath(), path);
  {
    QtSettings settings;
    settings.setText(setting::OUTPUT, "Clavier-\u00fc:in");
    writeFlag(&settings, setting::METRONOME, false);
    settings.setList("files/recent", {"/a.mid", "/b c.mid"});
    // Written at once: a run that ends without shutting down keeps it.
    EXPECT_TRUE(QFile::exists(path));
  }
  QtSettings again;
  EXPECT_EQ(again.text(setting::OUTPUT), "Clavier-\u00fc:in");
  EXPECT_FALSE(readFlag(&again, setting::METRONOME, true));
  EXPECT_EQ(again.list("files/recent"), (std::vector<std::string>{"/a.mid", "/b c.mid"}));
  EXPECT_EQ(again.text("midi/never"), std::nullopt);
  EXPECT_TRUE(again.list("files/never").empty());
  if (before.isEmpty()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", before);
  }
}

// A user who hears dropouts raises the buffering by editing the file; what the audio server
// cannot take is brought within its range, and what does not parse is the default.
TEST(SettingsFile, TheSynthesizersBufferingComesFromTheFileWithinItsRange) {
  test::qtTestApp();
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  struct Case {
    const char* lines;
    int periodSize, periodCount;
  };
  const Case cases[] = {
      {"", 128, 4},
      {"[synth]\nperiodSize=1024\nperiodCount=3\n", 1024, 3},
      {"[synth]\nperiodSize=4\nperiodCount=1000\n", 16, 64},
      {"[synth]\nperiodSize=99999\nperiodCount=-1\n", 8192, 2},
      {"[synth]\nperiodSize=256 frames\nperiodCount=\n", 128, 4},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A file of its own for each case: settings files read once are cached by name.
    const QString path = config.filePath(QString("sonvel-%1.conf").arg(++file));
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(c.lines);
    text.close();
    const SynthBuffers buffers = synthBuffersOf(QtSettings(path));
    EXPECT_EQ(buffers.periodSize, c.periodSize);
    EXPECT_EQ(buffers.periodCount, c.periodCount);
  }
}

}  // namespace
}  // namespace sonvel
