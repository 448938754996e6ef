// Recovery copies: written from a snapshot on the writer thread as Save as writes the song, one
// per running program behind its lock, removed when no longer needed, and offered to the next
// program once theirs is gone.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/Recovery.h"
#include "app/SongDocument.h"
#include "drums/DrumBank.h"
#include "drums/DrumFile.h"
#include "midifile/MidiFileWriter.h"
#include "support/FakeUserInterface.h"
#include "support/Shell.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("sonvel-recovery-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    edited = freshState();
    test::fill(edited->store.songEvents, "0:90 3C 40, 500:80 3C 00, 700:B0 07 50");
    edited->store.trackName(0).setText("Lead");
    edited->store.lyricList.append(200)->setText("la");
    edited->drumBank.songPattern[0] = '3';
    edited->channelPrograms[0] = 12;
    edited->document.fingerprint = songFingerprint(*edited);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::unique_ptr<AppState> freshState() {
    auto state = std::make_unique<AppState>(4096);
    initDrumBank(state->drumBank, state->timing);
    beginDocument(*state, "");
    return state;
  }
  std::string saveAsBytes(const AppState& state) {
    test::FakeUserInterface sink;
    const std::vector<uint8_t> bytes =
        buildMidiFile(state.store, state.timing, state.channelPrograms, sink);
    return std::string(bytes.begin(), bytes.end());
  }
  size_t filesInFolder() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
    return count;
  }

  fs::path dir;
  std::unique_ptr<AppState> edited;
};

TEST_F(RecoveryTest, IntervalAndFolderComeFromTheEnvironment) {
  ::setenv("SONVEL_AUTOSAVE_SECONDS", "2", 1);
  EXPECT_EQ(autosaveInterval(), std::chrono::seconds(2));
  for (const char* bad : {"", "0", "-3", "soon", "5s"}) {
    ::setenv("SONVEL_AUTOSAVE_SECONDS", bad, 1);
    EXPECT_EQ(autosaveInterval(), std::chrono::seconds(60)) << bad;
  }
  ::unsetenv("SONVEL_AUTOSAVE_SECONDS");

  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_STATE_HOME", "/state", 1);
  EXPECT_EQ(recoveryFolder(), "/state/sonvel/recovery");
  ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the convention says
  EXPECT_EQ(recoveryFolder(), home + "/.local/state/sonvel/recovery");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(recoveryFolder(), home + "/.local/state/sonvel/recovery");
}

// A tick copies a changed song once, as Save as writes it and with its drum bank; an unchanged
// song has no copy; a clean close leaves nothing behind.
TEST_F(RecoveryTest, TicksCopyAChangedSongAndCloseLeavesNothing) {
  RecoveryCopies copies(dir.string());
  ASSERT_TRUE(copies.start());
  const std::unique_ptr<AppState> unchanged = freshState();
  copies.tick(*unchanged);
  copies.wait();
  EXPECT_FALSE(fs::exists(copies.songPath()));

  copies.tick(*edited);
  copies.wait();
  EXPECT_EQ(test::readFile(copies.songPath()), saveAsBytes(*edited));
  const std::string bank = test::readFile(copies.drumsPath());
  ASSERT_EQ(bank.size(), DRUM_FILE_SIZE);
  EXPECT_EQ(bank.substr(DRUM_FILE_SIZE - 128, 1), "3");

  // The song goes on changing after the snapshot: the copy keeps what the tick saw.
  const std::string first = test::readFile(copies.songPath());
  edited->store.songEvents.count = 1;
  copies.wait();
  EXPECT_EQ(test::readFile(copies.songPath()), first);

  beginDocument(*edited, "");  // saved: the next tick removes the copy
  copies.tick(*edited);
  copies.wait();
  EXPECT_FALSE(fs::exists(copies.songPath()));
  EXPECT_TRUE(copies.messages().empty());

  copies.write(*edited);
  copies.close();
  EXPECT_EQ(filesInFolder(), 0u);
}

// A running program's copy is neither offered nor deleted by another one; once that program is
// gone its copy is offered with its time: No deletes it, Yes restores it as an unsaved song.
TEST_F(RecoveryTest, OnlyCopiesOfProgramsThatAreGoneAreOffered) {
  auto running = std::make_unique<RecoveryCopies>(dir.string());
  ASSERT_TRUE(running->start());
  running->write(*edited);
  running->wait();

  {
    RecoveryCopies second(dir.string());
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(second.orphans().empty());
    const std::unique_ptr<AppState> state = freshState();
    test::FakeUserInterface ui;
    offerRecovery(*state, ui, second);
    EXPECT_TRUE(ui.questions.empty());
    second.close();
  }
  EXPECT_TRUE(fs::exists(running->songPath()));

  running.reset();  // ends without close, as a killed program does: the lock goes with it
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore);
    if (restore) {
      RecoveryCopies killed(dir.string());
      ASSERT_TRUE(killed.start());
      killed.write(*edited);
    }
    RecoveryCopies next(dir.string());
    ASSERT_TRUE(next.start());
    const std::unique_ptr<AppState> state = freshState();
    test::FakeUserInterface ui;
    ui.yesNoAnswers = {restore};
    offerRecovery(*state, ui, next);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find("An unsaved song from 2"), std::string::npos) << ui.questions[0];
    if (restore) {
      EXPECT_EQ(saveAsBytes(*state), saveAsBytes(*edited));
      EXPECT_STREQ(state->drumBank.songPattern, "3");
      EXPECT_TRUE(songChanged(state->document));
      EXPECT_EQ(ui.title, "Untitled* - Sonvel");
      // The restored copy is now this program's: it stays until the song is saved or closed.
      EXPECT_TRUE(fs::exists(next.songPath()));
    } else {
      EXPECT_EQ(test::dump(state->store.songEvents), "");
    }
    next.close();
    EXPECT_EQ(filesInFolder(), 0u);
  }
}

TEST_F(RecoveryTest, AFolderThatCannotBeMadeWritesNothing) {
  fs::create_directories(dir);
  test::FakeUserInterface ui;
  std::ofstream(dir / "file") << "x";
  RecoveryCopies copies((dir / "file" / "recovery").string());
  EXPECT_FALSE(copies.start());
  copies.tick(*edited);
  copies.wait();
  EXPECT_FALSE(fs::exists(copies.songPath()));
}

}  // namespace
}  // namespace sonvel
