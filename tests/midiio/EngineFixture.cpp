/*
 * Builds the expected text of the 48 silencing messages, three per channel for channels 0 to 15.
 */
#include "EngineFixture.h"

#include <cstdio>

namespace sonvel::test {

std::string silencingText() {
  std::string out;
  char buf[32];
  for (int ch = 0; ch < 16; ++ch) {
    std::snprintf(buf, sizeof buf, "%sB%X 78 00, B%X 7B 00, B%X 79 00", ch ? ", " : "", ch, ch, ch);
    out += buf;
  }
  return out;
}

}  // namespace sonvel::test
