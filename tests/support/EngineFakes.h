#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "midiio/MidiPorts.h"

namespace sonvel::test {

// An output port that records every message sent to it, from any thread. It offers the outputs
// in names to choose from; open() opens the first.
class CapturePort : public MidiOutput {
 public:
  bool openResult = true;
  bool isOpen = false;
  int opens = 0;
  int closes = 0;
  std::vector<std::string> names{BUILT_IN_SYNTH_NAME};
  std::vector<std::string> failingNames;  // openNamed fails for these
  std::string openedName;
  bool lost = false;
  std::string soundFont;
  bool soundFontResult = true;

  bool open() override;
  void send(uint32_t message) override;
  void close() override;
  std::vector<std::string> outputNames() override { return names; }
  bool openNamed(const std::string& name) override;
  std::string openName() const override { return isOpen ? openedName : ""; }
  bool isLost() override { return lost; }
  bool setSoundFont(const std::string& path) override;

  std::vector<uint32_t> sent() const;
  size_t sentCount() const;
  void clear();
  // The messages sent so far as "B0 78 00, C0 05 00", for one comparison.
  std::string text() const;

 private:
  mutable std::mutex lock_;
  std::vector<uint32_t> sent_;
  bool sendWhileClosed_ = false;

 public:
  // Whether anything was sent while the port was closed.
  bool sentWhileClosed() const;
};

// Input ports whose names, open and reset results the test chooses; inject() plays a message
// in as the port's thread would, but only while the port is open and started.
class FakeInput : public MidiInput {
 public:
  std::vector<std::optional<std::string>> names;  // one per device; nothing = unreadable
  bool openResult = true;
  bool resetResult = true;
  int openedDevice = -1;
  int opens = 0;
  int closes = 0;
  std::atomic<int> starts{0};
  std::atomic<int> stops{0};

  bool lost = false;

  int deviceCount() override { return static_cast<int>(names.size()); }
  std::optional<std::string> deviceName(int device) override;
  bool open(int device, MidiInputCallback callback) override;
  bool reset() override { return resetResult; }
  void start() override;
  void stop() override;
  void close() override;
  bool isLost() override { return lost; }

  // Delivers a message; false when the port is closed or stopped.
  bool inject(uint32_t message, uint32_t time, uint32_t kind = 963);

 private:
  std::mutex lock_;
  MidiInputCallback callback_;
  bool started_ = false;
};

// A clock the test sets.
class DrivenClock : public Clock {
 public:
  uint32_t nowMs() const override { return now; }
  std::atomic<uint32_t> now{0};
};

// Runs the tick only when the test asks: step() is one tick; join() ticks until it ends. The
// wait each tick asked for is kept.
class ManualTickDriver : public TickDriver {
 public:
  void start(std::function<TickWait()> tick) override;
  void join() override;
  // One tick; false when no tick is running or this tick ended it.
  bool step();
  bool running() const { return static_cast<bool>(tick_); }
  int starts = 0;
  TickWait lastWait;

 private:
  std::function<TickWait()> tick_;
};

// Collects posted tasks; the test runs them with drain(), on its own thread.
class QueuePost : public UiThreadPost {
 public:
  void post(std::function<void()> task) override;
  // Runs and removes every task posted so far; returns how many ran.
  int drain();
  size_t pending() const;

 private:
  mutable std::mutex lock_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace sonvel::test
