#include "midiio/TickThread.h"

#include <system_error>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace sonvel {

uint32_t SteadyClock::nowMs() const {
  return static_cast<uint32_t>(nowUs() / 1000);
}

uint64_t SteadyClock::nowUs() const {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

ThreadTickDriver::~ThreadTickDriver() {
  join();
}

void ThreadTickDriver::start(std::function<TickWait()> tick) {
  join();
  woken_ = false;
  // A thread the system refuses leaves playing set with no tick: the next command stops it.
  try {
    thread_ = std::thread([this, tick = std::move(tick)] { run(tick); });
  } catch (const std::system_error&) {
  }
}

void ThreadTickDriver::run(const std::function<TickWait()>& tick) {
#ifdef __linux__
  // The kernel may defer a sleeping thread's wake-up by its timer slack (50 us by default) to
  // group wake-ups; this thread's wake-ups are the events' due times.
  prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
  for (;;) {
    const auto called = std::chrono::steady_clock::now();
    const TickWait wait = tick();
    if (!wait) return;
    std::unique_lock guard(lock_);
    wakeUp_.wait_until(guard, called + *wait, [this] { return woken_; });
  }
}

void ThreadTickDriver::join() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard guard(lock_);
    woken_ = true;
  }
  wakeUp_.notify_all();
  thread_.join();
}

}  // namespace sonvel
