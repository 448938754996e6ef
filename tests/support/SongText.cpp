/*
 * Converts between an EventArray and the comma-separated text tests use, so a test can seed song
 * events and check them as strings.
 */
#include "support/SongText.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace sonvel::test {

void fill(EventArray& array, std::string_view text) {
  array.count = 0;
  std::string item;
  std::istringstream in{std::string(text)};
  while (std::getline(in, item, ',')) {
    // Blank items, such as the one after a trailing comma, are skipped.
    if (item.find_first_not_of(" \n\t") == std::string::npos) continue;
    long time = 0;
    unsigned status = 0, d1 = 0, d2 = 0;
    const int n = std::sscanf(item.c_str(), " %ld : %x %x %x", &time, &status, &d1, &d2);
    // Only time and status are required. Missing data bytes stay 0, so "5:90" packs 90 with 00 00.
    if (n < 2) throw std::invalid_argument("bad event: " + item);
    array[array.count++] = {static_cast<int32_t>(time), packMessage(status, d1, d2)};
  }
}

std::string dump(const EventArray& array) {
  std::string out;
  char buf[48];
  for (int32_t i = 0; i < array.count; ++i) {
    const uint32_t m = array[i].message;
    std::snprintf(buf, sizeof buf, "%s%d:%02X %02X %02X", i ? ", " : "", array[i].time, statusOf(m),
                  data1Of(m), data2Of(m));
    out += buf;
  }
  return out;
}

}  // namespace sonvel::test
