#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "midiio/MidiPorts.h"

namespace sonvel {

// The messages the program sent in the last moment, so that one that comes straight back in
// (our output wired to our input in a patchbay) is not echoed out again, which would go round
// without end. Any thread; short critical sections only.
class SentMessageLog {
 public:
  // A port loop returns a message within a few periods; a player repeats the same message
  // (same key, same velocity) after a note-off, so later matches are a player's own.
  static constexpr uint32_t WINDOW_MS = 100;

  void noteSent(uint32_t message, uint32_t nowMs);
  // Whether message was sent within WINDOW_MS and not matched yet; the match is used up, so
  // each message sent excuses one that comes back.
  bool takeOwn(uint32_t message, uint32_t nowMs);

 private:
  struct Entry {
    uint32_t message = 0;
    uint32_t time = 0;
    bool pending = false;
  };
  std::mutex lock_;
  std::array<Entry, 256> entries_{};
  size_t next_ = 0;
};

// An output that notes every message it passes on in a SentMessageLog. The choosing members
// pass through to the output it wraps.
class LoggingOutput : public MidiOutput {
 public:
  LoggingOutput(MidiOutput& inner, SentMessageLog& log, const Clock& clock)
      : inner_(inner), log_(log), clock_(clock) {}
  bool open() override { return inner_.open(); }
  void send(uint32_t message) override;
  void sendAt(uint32_t message, uint64_t dueUs) override;
  void close() override { inner_.close(); }
  std::vector<std::string> outputNames() override { return inner_.outputNames(); }
  bool openNamed(const std::string& name) override { return inner_.openNamed(name); }
  std::string openName() const override { return inner_.openName(); }
  bool isLost() override { return inner_.isLost(); }
  bool setSoundFont(const std::string& path) override { return inner_.setSoundFont(path); }

 private:
  MidiOutput& inner_;
  SentMessageLog& log_;
  const Clock& clock_;
};

}  // namespace sonvel
