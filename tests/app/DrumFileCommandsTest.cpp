/*
 * Drives the drum bank's save and load commands through a fake user interface that answers each
 * file dialog in turn from a queued list, where a null answer acts as a cancel. A cancelled save
 * writes nothing and a cancelled load leaves the bank unchanged. Each command keeps its last path
 * in its own string. The recorded dialog requests show the titles, filters and default extension
 * of both dialogs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/DrumFileCommands.h"
#include "support/FakeUserInterface.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

TEST(DrumFileCommands, EachDialogKeepsItsOwnPathAndCancelDoesNothing) {
  // The process id in the name keeps concurrent runs apart, and remove_all first clears anything
  // an interrupted earlier run left.
  const fs::path dir = fs::temp_directory_path() / ("sonvel-drumcmd-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DrumBank bank{};
  initDrumBank(bank, SongTiming{});
  std::strcpy(bank.songPattern, "0A");
  test::FakeUserInterface ui;
  std::string loadPath, savePath;

  // The answers are consumed in order: cancel the save, save to a.vdr, cancel the load, then load
  // a.vdr.
  ui.pathAnswers = {std::nullopt, (dir / "a.vdr").string(), std::nullopt, (dir / "a.vdr").string()};
  EXPECT_FALSE(saveDrumFileCommand(bank, ui, savePath));
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(saveDrumFileCommand(bank, ui, savePath));
  EXPECT_EQ(fs::file_size(dir / "a.vdr"), 63748u);
  // Changing the pattern after saving lets the successful load show that the file's contents came
  // back.
  std::strcpy(bank.songPattern, "1");
  EXPECT_FALSE(loadDrumFileCommand(bank, ui, loadPath));
  EXPECT_STREQ(bank.songPattern, "1");
  EXPECT_TRUE(loadDrumFileCommand(bank, ui, loadPath));
  EXPECT_STREQ(bank.songPattern, "0A");
  EXPECT_EQ(loadPath, (dir / "a.vdr").string());
  EXPECT_EQ(savePath, (dir / "a.vdr").string());

  ASSERT_EQ(ui.fileDialogs.size(), 4u);
  const FileDialogRequest& save = ui.fileDialogs[0];
  const FileDialogRequest& load = ui.fileDialogs[3];
  EXPECT_EQ(save.title, "Save Midi/Vorn Drums");
  EXPECT_TRUE(save.save);
  EXPECT_EQ(load.title, "Open Midi/Vorn Drums");
  EXPECT_FALSE(load.save);
  EXPECT_EQ(load.lastPath, "");  // the save dialog's path is not the load dialog's
  for (const FileDialogRequest* request : {&save, &load}) {
    EXPECT_EQ(request->filters,
              (std::vector<std::pair<std::string, std::string>>{{"VDR Files", "*.vdr"}}));
    EXPECT_EQ(request->defaultExtension, ".vdr");
  }
  EXPECT_TRUE(ui.messages.empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sonvel
