#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "midiio/MidiPorts.h"

namespace sonvel {

// The system's steady clock in milliseconds, truncated to 32 bits.
class SteadyClock : public Clock {
 public:
  uint32_t nowMs() const override;
};

// Runs the tick on its own thread every TICK_PERIOD_MS, on a fixed schedule (sleep_until), so
// a late tick does not delay the ones after it. At most one thread is alive. Its owner ends
// playback (shut-down does) before destroying it, which waits for the thread.
class ThreadTickDriver : public TickDriver {
 public:
  ~ThreadTickDriver() override;
  void start(std::function<bool()> tick) override;
  void join() override;

 private:
  std::thread thread_;
};

}  // namespace sonvel
