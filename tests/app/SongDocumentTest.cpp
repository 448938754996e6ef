// The song as a document: what counts as a change, the "Save changes" question before New and
// Open and each of its answers, File > Save with the original kept once, and the title.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/SongDocument.h"
#include "app/TransportCommands.h"
#include "drums/DrumBank.h"
#include "midifile/MidiFileWriter.h"
#include "support/FakeUserInterface.h"
#include "support/Shell.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;

class SongDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("sonvel-document-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    initDrumBank(app.drumBank, app.timing);
    beginDocument(app, "");
  }
  void TearDown() override { fs::remove_all(dir); }

  void command(CommandId id) { dispatchCommand(app, ui, id, 0); }
  // The instrument picker: a change of the current channel's program, no dialog.
  void pickProgram(int program) {
    dispatchCommand(app, ui, CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED, program);
  }
  void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file written by another program: a format 0 song of one note whose bytes differ from
  // what Save as writes.
  std::string foreignSong() {
    const unsigned char bytes[] = {'M',  'T',  'h', 'd',  0,    0,    0,    6,   0,
                                   0,    0,    1,   0x03, 0x20, 'M',  'T',  'r', 'k',
                                   0,    0,    0,   13,   0x00, 0x90, 60,   100, 0x83,
                                   0x60, 0x80, 60,  0,    0x00, 0xFF, 0x2F, 0x00};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }

  fs::path dir;
  AppState app{4096};
  test::FakeUserInterface ui;
};

TEST_F(SongDocumentTest, OnlyARealDifferenceCountsAsAChange) {
  EXPECT_FALSE(songChanged(app.document));
  pickProgram(app.channelPrograms[9]);  // the program it already has
  EXPECT_FALSE(songChanged(app.document));
  pickProgram(33);
  EXPECT_TRUE(songChanged(app.document));
  pickProgram(0);  // back, byte for byte, as an undo would bring it
  EXPECT_FALSE(songChanged(app.document));

  // Every part of the song counts.
  const uint64_t start = songFingerprint(app);
  auto changes = [&](auto edit) {
    AppState other{4096};
    initDrumBank(other.drumBank, other.timing);
    EXPECT_EQ(songFingerprint(other), start);
    edit(other);
    return songFingerprint(other) != start;
  };
  EXPECT_TRUE(changes([](AppState& a) { test::fill(a.store.songEvents, "0:90 3C 40"); }));
  EXPECT_TRUE(changes([](AppState& a) { a.store.trackName(4).setText("Bass"); }));
  EXPECT_TRUE(changes([](AppState& a) { a.store.lyricList.append(100)->setText("la"); }));
  EXPECT_TRUE(changes([](AppState& a) { a.timing.msPerStep = 90; }));
  EXPECT_TRUE(changes([](AppState& a) { a.drumBank.drumPatterns[3].grid[0][5] = 1; }));
  EXPECT_TRUE(changes([](AppState& a) { a.drumBank.songPattern[0] = '1'; }));
  // The selection and the view are not the song.
  EXPECT_FALSE(changes([](AppState& a) {
    a.selection.currentChannel = 2;
    a.view.scrollStep = 40;
  }));
}

TEST_F(SongDocumentTest, NothingIsAskedWhileTheSongIsUnchanged) {
  command(CommandId::New);
  ui.pathAnswers.push_back(std::nullopt);
  command(CommandId::Open);
  EXPECT_TRUE(mayCloseSong(app, ui));
  EXPECT_TRUE(ui.saveChangesQuestions.empty());
  EXPECT_EQ(ui.fileDialogs.size(), 1u);  // Open went straight to its dialog
}

// Each answer before New, Open and Exit: Cancel (also Escape and the close box) and a Save that
// fails or is cancelled keep everything as it was and stop the command; Discard and a Save
// that succeeds let it go on.
TEST_F(SongDocumentTest, EachAnswerDoesWhatItSays) {
  const fs::path other = dir / "other.mid";
  writeBytes(other, foreignSong());
  struct Case {
    const char* name;
    SaveChangesAnswer answer;
    std::optional<std::string> saveAsPath;  // the Save as dialog's answer, when Save asks it
    bool goesOn;
  };
  const Case cases[] = {
      {"cancel", SaveChangesAnswer::Cancel, std::nullopt, false},
      {"discard", SaveChangesAnswer::Discard, std::nullopt, true},
      {"save", SaveChangesAnswer::Save, (dir / "kept.mid").string(), true},
      {"save cancelled", SaveChangesAnswer::Save, std::nullopt, false},
      {"save failed", SaveChangesAnswer::Save, (dir / "missing" / "x.mid").string(), false},
  };
  for (const CommandId id : {CommandId::New, CommandId::Open, CommandId::Exit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(id)) + " " + c.name);
      fs::remove(dir / "kept.mid");
      AppState app{4096};
      initDrumBank(app.drumBank, app.timing);
      beginDocument(app, "");
      test::FakeUserInterface ui;
      dispatchCommand(app, ui, CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED, 33);
      test::fill(app.store.songEvents, "0:99 24 40, 100:89 24 00");
      ui.saveChangesAnswers.push_back(c.answer);
      if (c.answer == SaveChangesAnswer::Save) ui.pathAnswers.push_back(c.saveAsPath);
      ui.pathAnswers.push_back(other.string());  // Open's own dialog

      bool wentOn = false;
      if (id == CommandId::Exit) {
        wentOn = mayCloseSong(app, ui);
      } else {
        dispatchCommand(app, ui, id, 0);
        wentOn = test::dump(app.store.songEvents) != "0:99 24 40, 100:89 24 00";
      }
      EXPECT_EQ(ui.saveChangesQuestions, std::vector<std::string>{"Untitled"});
      EXPECT_EQ(wentOn, c.goesOn);
      EXPECT_EQ(fs::exists(dir / "kept.mid"), c.answer == SaveChangesAnswer::Save && c.goesOn);
      if (!c.goesOn) {
        EXPECT_EQ(test::dump(app.store.songEvents), "0:99 24 40, 100:89 24 00");
        EXPECT_TRUE(songChanged(app.document));
        EXPECT_EQ(ui.title, "Untitled* - Sonvel");
      } else if (id == CommandId::Open) {
        EXPECT_EQ(app.document.currentPath, other.string());
        EXPECT_EQ(ui.title, "other.mid - Sonvel");
      } else if (id == CommandId::New) {
        EXPECT_EQ(app.document.currentPath, "");
        EXPECT_EQ(ui.title, "Sonvel");
      }
      if (id != CommandId::Exit && c.goesOn) {
        EXPECT_FALSE(songChanged(app.document));
      }
    }
  }
}

TEST_F(SongDocumentTest, TitleFollowsTheFileAndItsChanges) {
  EXPECT_EQ(windowTitle(app.document), "Sonvel");
  pickProgram(33);
  EXPECT_EQ(ui.title, "Untitled* - Sonvel");
  ui.pathAnswers.push_back((dir / "song.mid").string());
  command(CommandId::Save);  // no file yet: Save as
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Save Midi File");
  EXPECT_EQ(ui.title, "song.mid - Sonvel");
  pickProgram(34);
  EXPECT_EQ(ui.title, "song.mid* - Sonvel");
  command(CommandId::Save);  // to the file, without a dialog
  EXPECT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.title, "song.mid - Sonvel");
  EXPECT_FALSE(fs::exists(dir / "song.mid~")) << "a file this run wrote needs no copy";
}

TEST_F(SongDocumentTest, FirstSaveOverAnotherProgramsFileKeepsTheOriginalOnce) {
  const fs::path song = dir / "song.mid";
  writeBytes(song, foreignSong());
  ui.pathAnswers.push_back(song.string());
  command(CommandId::Open);
  ASSERT_EQ(app.document.currentPath, song.string());
  ASSERT_EQ(ui.title, "song.mid - Sonvel");
  dispatchCommand(app, ui, CommandId::ChannelPicker, PICKER_SELECTION_CHANGED,
                  0);  // the song's channel

  pickProgram(40);
  command(CommandId::Save);
  EXPECT_EQ(test::readFile(dir / "song.mid~"), foreignSong());
  const std::string firstSave = test::readFile(song);
  EXPECT_NE(firstSave, foreignSong());
  pickProgram(41);
  command(CommandId::Save);
  EXPECT_EQ(test::readFile(dir / "song.mid~"), foreignSong()) << "kept once, not replaced";
  EXPECT_NE(test::readFile(song), firstSave);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SongDocumentTest, AnOriginalThatCannotBeKeptIsNotOverwritten) {
  const fs::path song = dir / "song.mid";
  writeBytes(song, foreignSong());
  ui.pathAnswers.push_back(song.string());
  command(CommandId::Open);
  pickProgram(40);
  fs::create_directory(dir / "song.mid~");  // the copy's name is taken by a folder
  command(CommandId::Save);
  EXPECT_EQ(test::readFile(song), foreignSong());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("song.mid~"), std::string::npos);
  EXPECT_TRUE(songChanged(app.document));
}

// A file that read nothing does not become the song's file, and the empty song it leaves has
// none either: Save can never write it over the file opened before.
TEST_F(SongDocumentTest, AnOpenThatReadNothingLeavesNoFile) {
  const fs::path song = dir / "song.mid";
  writeBytes(song, foreignSong());
  ui.pathAnswers.push_back(song.string());
  command(CommandId::Open);
  // A header too short to be one: the file is refused and the song emptied.
  writeBytes(dir / "refused.mid", std::string("MThd\0\0\0\2\0\0", 10));
  ui.pathAnswers.push_back((dir / "refused.mid").string());
  command(CommandId::Open);
  EXPECT_EQ(app.store.songEvents.count, 0);
  EXPECT_EQ(app.document.currentPath, "");
  EXPECT_EQ(ui.title, "Sonvel");
  pickProgram(40);
  command(CommandId::Save);  // Save as, cancelled
  EXPECT_EQ(ui.fileDialogs.back().title, "Save Midi File");
  EXPECT_EQ(test::readFile(song), foreignSong());
}

}  // namespace
}  // namespace sonvel
