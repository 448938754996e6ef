/*
 * Checks the .vdr drum bank file. Saving writes the bank as one fixed image of 63748 bytes, and
 * loading then saving gives any such image back byte for byte. Files of another size, and missing
 * files, are refused with one message and no change to the bank. A failed save reports the error
 * and leaves the old file as it was. Each test works in its own temporary folder, and the fake
 * user interface collects the messages.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "drums/DrumFile.h"
#include "support/FakeUserInterface.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The bank's bytes as they lie in memory, used to compare whole banks.
Bytes imageOf(const DrumBank& bank) {
  const auto* p = reinterpret_cast<const uint8_t*>(&bank);
  return Bytes(p, p + sizeof bank);
}

class DrumFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process and test, so tests never meet each other's files.
    dir = fs::temp_directory_path() /
          ("sonvel-drumfile-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    initDrumBank(bank, SongTiming{});
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  DrumBank bank{};
  test::FakeUserInterface ui;
};

TEST_F(DrumFileTest, StartUpBankIsSavedAsTheFixedLittleEndianImage) {
  ASSERT_TRUE(saveDrumFile(dir / "new.vdr", bank, ui));
  // Each of the 32 patterns is a 2-byte stepCount, 32 × 61 grid bytes plus 32 reserve bytes, and a
  // 2-byte stepTime: 1988 bytes. With the 4-byte tag and the 128-byte song pattern, that makes
  // 63748.
  Bytes expected = {'1', '.', '0', '0'};
  for (int n = 0; n < 32; ++n) {
    expected.insert(expected.end(), {0x20, 0x00});        // stepCount 32
    expected.insert(expected.end(), 32 * 61 + 32, 0x00);  // grid and stepReserve
    expected.insert(expected.end(), {0x64, 0x00});        // stepTime 100
  }
  expected.insert(expected.end(), 128, 0x00);  // songPattern
  EXPECT_EQ(expected.size(), 63748u);
  EXPECT_EQ(readBytes(dir / "new.vdr"), expected);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DrumFileTest, LoadThenSaveGivesTheSameBytesWhateverTheyHold) {
  Bytes original(63748);
  // Neighbouring bytes always differ by 7, so a shifted or dropped byte shows in the comparison.
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 + 3);
  std::memcpy(original.data(), "v2.x", 4);
  // Four bytes are copied, so the terminating zero goes in too.
  std::memcpy(original.data() + 63620, "01Z", 4);  // a character naming no pattern, then the end
  writeBytes(dir / "in.vdr", original);
  // The input is read-only, so loading must need only read access.
  fs::permissions(dir / "in.vdr", fs::perms::owner_read | fs::perms::group_read);

  ASSERT_TRUE(loadDrumFile(dir / "in.vdr", bank, ui));
  EXPECT_STREQ(bank.songPattern, "01Z");
  // Bytes 4 and 5, little-endian.
  EXPECT_EQ(bank.drumPatterns[0].stepCount, static_cast<int16_t>(31 | (38 << 8)));
  ASSERT_TRUE(saveDrumFile(dir / "out.vdr", bank, ui));
  EXPECT_EQ(readBytes(dir / "out.vdr"), original);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DrumFileTest, ASongPatternWithoutTerminatorIsCutTo127Characters) {
  Bytes original(63748, 0);
  // 128 ones fill the whole song pattern field, leaving no room for a terminator.
  std::memset(original.data() + 63620, '1', 128);
  writeBytes(dir / "in.vdr", original);
  ASSERT_TRUE(loadDrumFile(dir / "in.vdr", bank, ui));
  EXPECT_EQ(std::string(bank.songPattern), std::string(127, '1'));
}

TEST_F(DrumFileTest, FilesOfAnyOtherSizeOrMissingAreRefusedAndTheBankStays) {
  bank.drumPatterns[3].grid[4][5] = 99;
  const Bytes before = imageOf(bank);
  writeBytes(dir / "short.vdr", Bytes(100, 0x41));
  writeBytes(dir / "long.vdr", Bytes(63749, 0x41));
  writeBytes(dir / "empty.vdr", Bytes());
  // Too short, one byte too long, empty and missing all give the same single message. The image
  // check shows that a refused load writes nothing into the bank.
  for (const char* name : {"short.vdr", "long.vdr", "empty.vdr", "missing.vdr"}) {
    ui.messages.clear();
    EXPECT_FALSE(loadDrumFile(dir / name, bank, ui)) << name;
    ASSERT_EQ(ui.messages.size(), 1u) << name;
    EXPECT_EQ(ui.messages[0].text, "There has been an error opening the .vdr file.");
    EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
    EXPECT_EQ(imageOf(bank), before) << name;
  }
}

TEST_F(DrumFileTest, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
  EXPECT_FALSE(saveDrumFile(dir / "no-such-folder" / "x.vdr", bank, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "There has been an error saving the .vdr file.");
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
  // The save must not create the missing folder.
  EXPECT_FALSE(fs::exists(dir / "no-such-folder"));

  // A write that runs out of room part way (a file size limit works even for root).
  const Bytes old(500, 0x5A);
  writeBytes(dir / "old.vdr", old);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 4096 bytes is below the 63748-byte image, so the write fails part way. SIGXFSZ is ignored, so
  // passing the limit gives a write error instead of ending the process.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = saveDrumFile(dir / "old.vdr", bank, ui);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  // The first failure's message is still kept, so there are two in all.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(readBytes(dir / "old.vdr"), old);
  // Only old.vdr may remain in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "the temporary file was left behind";
}

}  // namespace
}  // namespace sonvel
