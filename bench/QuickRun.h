#pragma once

#include <cstdlib>
#include <string_view>

namespace sonvel::bench {

// SONVEL_BENCH_QUICK=1 (the test command sets it) runs every benchmark once on a small input:
// its own checks of what it measured still run, so a benchmark that breaks fails the tests,
// while its timings then mean nothing and are never judged.
inline bool quickRun() {
  const char* value = std::getenv("SONVEL_BENCH_QUICK");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// The full size of an input, or the small one of a quick run.
template <typename T>
T sizeFor(T full, T quick) {
  return quickRun() ? quick : full;
}

}  // namespace sonvel::bench
