#include "midiio/TickThread.h"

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
  thread_ = std::thread([tick = std::move(tick)] {
    const auto period = std::chrono::milliseconds(TICK_PERIOD_MS);
    auto due = std::chrono::steady_clock::now() + period;
    for (;;) {
      std::this_thread::sleep_until(due);
      if (!tick()) return;
      due += period;
      // After a long stall, keep the period from now on instead of firing a burst of ticks.
      const auto now = std::chrono::steady_clock::now();
      if (due + period < now) due = now;
    }
  });
}

void ThreadTickDriver::join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace sonvel
