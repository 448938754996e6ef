#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonvel {

// The entry of the output list that stands for the built-in synthesizer; always the first.
inline constexpr const char* BUILT_IN_SYNTH_NAME = "Built-in synthesizer";
// The entry of both port lists that stands for our own virtual ports, which patchbays wire.
inline constexpr const char* VIRTUAL_PORT_NAME = "Sonvel (virtual port)";

// The output port: the system's default output (the built-in synthesizer) or a MIDI port.
// The choosing members have defaults for outputs that offer no choice.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // Opens the default output; true on success. UI thread.
  virtual bool open() = 0;
  // Sends one packed short message (status in bits 0-7). Any thread; a message that cannot be
  // sent is lost. Never called on a closed port.
  virtual void send(uint32_t message) = 0;
  // Sends a message that fell due at dueUs (microseconds of the player's clock, which is the
  // steady clock): a port that writes into timed periods places it at that moment, a constant
  // latency later, and never before what was sent earlier. Any other port sends it now.
  virtual void sendAt(uint32_t message, uint64_t dueUs) {
    static_cast<void>(dueUs);
    send(message);
  }
  // UI thread, after the tick thread has ended.
  virtual void close() = 0;

  // The outputs to choose from by name (UTF-8): BUILT_IN_SYNTH_NAME first, then every MIDI
  // output port, then VIRTUAL_PORT_NAME. UI thread.
  virtual std::vector<std::string> outputNames() { return {}; }
  // Closes the open output and opens the named one; false leaves no output open. UI thread,
  // while nothing plays.
  virtual bool openNamed(const std::string& name) { return name.empty(); }
  // The name of the open output, empty when none is open.
  virtual std::string openName() const { return {}; }
  // Whether the open output's port has gone (its server stopped, its device unplugged). UI
  // thread.
  virtual bool isLost() { return false; }
  // The sound font of the built-in synthesizer (empty: the best one installed); loaded at once
  // when the synthesizer is open. False when the file could not be loaded. UI thread.
  virtual bool setSoundFont(const std::string& path) { return path.empty(); }
};

// Called for every message of a started input port, on the port's own thread: the notification
// code (MIM_DATA), the packed short message and the ms since the port was started.
using MidiInputCallback = std::function<void(uint32_t kind, uint32_t message, uint32_t time)>;

// The MIDI input ports, one open at a time. UI thread, except the callback.
class MidiInput {
 public:
  virtual ~MidiInput() = default;
  // Input devices, numbered from 0.
  virtual int deviceCount() = 0;
  // The product name of a device, or nothing when its capabilities cannot be read.
  virtual std::optional<std::string> deviceName(int device) = 0;
  // Opens a device, stopped; true on success.
  virtual bool open(int device, MidiInputCallback callback) = 0;
  // Drops anything pending; true on success.
  virtual bool reset() = 0;
  // Delivery begins; time stamps count from here.
  virtual void start() = 0;
  // Delivery ends; when it returns, no callback is running or will run.
  virtual void stop() = 0;
  virtual void close() = 0;
  // Whether the open port's device or server has gone. UI thread.
  virtual bool isLost() { return false; }
};

// The clock of the player, the keyboard's time stamps and the input ports.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds from an arbitrary origin; wraps like an unsigned 32-bit counter.
  virtual uint32_t nowMs() const = 0;
  // Microseconds from the same origin, never wrapping: nowMs() is this divided by 1000,
  // truncated to 32 bits. A clock that only counts milliseconds reads whole milliseconds here.
  virtual uint64_t nowUs() const { return uint64_t{nowMs()} * 1000; }
};

// What a tick asks of its driver: to be called again after this wait, or, when empty, nothing
// more (the tick is over).
using TickWait = std::optional<std::chrono::microseconds>;

// Drives the player's ticks. At most one tick runs at a time.
class TickDriver {
 public:
  virtual ~TickDriver() = default;
  // Calls tick, then again after each wait it returns, until it returns nothing. Stops and
  // joins a tick that is still running first. UI thread.
  virtual void start(std::function<TickWait()> tick) = 0;
  // Cuts the current wait short and waits until the tick has returned nothing (the caller has
  // cleared playing first). UI thread; never from the tick itself.
  virtual void join() = 0;
};

// Runs a function later on the UI thread, outside painting (a queued call in the window, a
// queue the CLI and tests drain). Any thread; never blocks.
class UiThreadPost {
 public:
  virtual ~UiThreadPost() = default;
  virtual void post(std::function<void()> task) = 0;
};

// The longest wait between two ticks while a recording runs: the song time that mouse-made
// messages are stamped with is never older than this. Also the delay from the tick that clears
// playing to the one that ends playback.
inline constexpr uint32_t TICK_PERIOD_MS = 5;
// The longest wait between two ticks of a playback without recording, which wakes for its events
// and clicks.
inline constexpr uint32_t IDLE_TICK_MS = 100;

}  // namespace sonvel
