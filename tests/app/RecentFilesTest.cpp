#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "support/MemorySettings.h"

namespace sonvel {
namespace {

using Files = std::vector<std::string>;

TEST(RecentFiles, TheListOutlivesTheRunNewestFirstEightAtMost) {
  test::MemorySettings settings;
  ShellState run;
  run.settings = &settings;
  for (int i = 0; i < 9; ++i) rememberRecentFile(run, "/songs/" + std::to_string(i) + ".mid");
  rememberRecentFile(run, "/songs/3.mid");

  ShellState next;
  next.settings = &settings;
  loadRecentFiles(next);
  const Files expected{"/songs/3.mid", "/songs/8.mid", "/songs/7.mid", "/songs/6.mid",
                       "/songs/5.mid", "/songs/4.mid", "/songs/2.mid", "/songs/1.mid"};
  EXPECT_EQ(next.recentFiles, expected);

  // A list edited by hand to more than eight entries is cut to eight.
  settings.lists[setting::RECENT_FILES].push_back("/songs/extra.mid");
  loadRecentFiles(next);
  EXPECT_EQ(next.recentFiles, expected);

  // Without settings (sonvel-cli) nothing is remembered and nothing fails.
  ShellState cli;
  rememberRecentFile(cli, "/songs/a.mid");
  loadRecentFiles(cli);
  EXPECT_EQ(cli.recentFiles, Files{"/songs/a.mid"});
}

}  // namespace
}  // namespace sonvel
