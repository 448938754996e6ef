/*
 * Checks the instrument and drum name tables: chosen rows read back exactly as stored, spellings
 * included; every row is a non-empty, zero-padded C string; and drum rows map to keys counted from
 * 27.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/NameTables.h"

namespace sonvel {
namespace {

std::string nameOf(const NameRow& row) {
  // data() reads the row as a C string, up to its first zero byte.
  return row.data();
}

TEST(NameTables, RowsHoldTheNamesAsUsersKnowThem) {
  EXPECT_EQ(nameOf(instrumentNames[0]), "piano 1");
  EXPECT_EQ(nameOf(instrumentNames[9]), "Glockenspie");
  EXPECT_EQ(nameOf(instrumentNames[70]), "Basson");
  EXPECT_EQ(nameOf(instrumentNames[87]), "Bass& Lead");
  EXPECT_EQ(nameOf(instrumentNames[127]), "Gun Shot");
  EXPECT_EQ(nameOf(drumNames[0]), "Hi Q");
  EXPECT_EQ(nameOf(drumNames[30 - 27]), "Scratch ");
  EXPECT_EQ(nameOf(drumNames[46 - 27]), "Hi_Hat Open");
  EXPECT_EQ(nameOf(drumNames[47 - 27]), "Electronic Mid Tom");
  EXPECT_EQ(nameOf(drumNames[60]), "Bass Drum Open");
}

TEST(NameTables, EveryRowIsZeroPaddedAndNamesAKey) {
  auto padded = [](const NameRow& row) {
    // A row passes only with a zero byte that is not its first byte, followed by nothing but zeros
    // to the end.
    auto end = std::find(row.begin(), row.end(), '\0');
    return end != row.end() && end != row.begin() &&
           std::all_of(end, row.end(), [](char c) { return c == 0; });
  };
  EXPECT_TRUE(std::all_of(instrumentNames.begin(), instrumentNames.end(), padded));
  EXPECT_TRUE(std::all_of(drumNames.begin(), drumNames.end(), padded));
  // Row r holds key 27 + r, which is why the names above are indexed as key − 27.
  for (int row = 0; row < DRUM_KEY_COUNT; ++row) EXPECT_EQ(drumKeys[row], 27 + row);
  // 36 gives row 36 − 27 = 9; 20, below key 27, gives row 0; 90 gives row 60.
  EXPECT_EQ(drumRowOfKey(20), 0);
  EXPECT_EQ(drumRowOfKey(36), 9);
  EXPECT_EQ(drumRowOfKey(90), 60);
}

}  // namespace
}  // namespace sonvel
