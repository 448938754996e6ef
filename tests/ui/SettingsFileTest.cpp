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

}  // namespace
}  // namespace sonvel
