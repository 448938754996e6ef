#include "midiio/TickThread.h"

#include <system_error>

namespace sonvel {

uint32_t SteadyClock::nowMs() const {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

ThreadTickDriver::~ThreadTickDriver() {
  join();
}

void ThreadTickDriver::start(std::function<bool()> tick) {
  join();
  // A thread the system refuses leaves playing set with no tick: the next command stops it.
  try {
    thread_ = std::thread([tick = std::move(tick)] {
      using namespace std::chrono;
      const auto period = milliseconds(TICK_PERIOD_MS);
      // Ticks fall just after a millisecond boundary of the clock, so that each one sees the
      // millisecond it wakes in: half a millisecond less lateness on average.
      auto due = ceil<milliseconds>(steady_clock::now()) + period + microseconds(20);
      for (;;) {
        std::this_thread::sleep_until(due);
        if (!tick()) return;
        due += period;
        // After a long stall, go on from now instead of firing a burst of ticks.
        const auto now = steady_clock::now();
        if (due + period < now) due = ceil<milliseconds>(now) + microseconds(20);
      }
    });
  } catch (const std::system_error&) {
  }
}

void ThreadTickDriver::join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace sonvel
