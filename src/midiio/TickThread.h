#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "midiio/MidiPorts.h"

namespace sonvel {

// The system's steady clock: microseconds, and milliseconds truncated to 32 bits.
class SteadyClock : public Clock {
 public:
  uint32_t nowMs() const override;
  uint64_t nowUs() const override;
};

// Runs the tick on its own thread and sleeps, between two calls, for the wait the tick asks
// for, measured on the steady clock from just before the call (so the tick's own work does not
// add to the wait). join() wakes a sleeping thread at once. At most one thread is alive. Its
// owner ends playback (shut-down does) before destroying it, which waits for the thread.
class ThreadTickDriver : public TickDriver {
 public:
  ~ThreadTickDriver() override;
  void start(std::function<TickWait()> tick) override;
  void join() override;

 private:
  void run(const std::function<TickWait()>& tick);

  std::thread thread_;
  std::mutex lock_;
  std::condition_variable wakeUp_;
  bool woken_ = false;  // guarded by lock_: join() asked the thread to stop sleeping
};

}  // namespace sonvel
