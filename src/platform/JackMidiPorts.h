#pragma once

#include <jack/ringbuffer.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/JackClient.h"

namespace sonvel {

// A MIDI output port of our JACK client, exact to the frame: each message is queued with the
// moment it fell due and written into the period that follows, at the frame of that moment, so
// that the port's latency is a constant one period and 2 ms (the margin that lets a message sent
// a little after its due moment keep its frame). A message never overtakes one queued before it;
// one later than the margin goes at the start of the period.
class JackMidiOutPort {
 public:
  JackMidiOutPort(JackClient& client, std::string shortName);
  ~JackMidiOutPort();
  JackMidiOutPort(const JackMidiOutPort&) = delete;
  JackMidiOutPort& operator=(const JackMidiOutPort&) = delete;

  // Registers the port on the (open) client; true when it exists. UI thread.
  bool open();
  // Unregisters it; queued messages are dropped. UI thread.
  void close();
  bool isOpen() const { return port_ != nullptr; }
  // "Sonvel:out"; empty while closed.
  std::string fullName() const { return JackClient::portName(port_); }
  // Any thread; never blocks for long. A message that finds the queue full is lost. send()
  // stamps the message with the moment of the call; sendAt() with dueUs, microseconds of the
  // steady clock.
  void send(uint32_t message);
  void sendAt(uint32_t message, uint64_t dueUs);

 private:
  void process(jack_nframes_t frames);

  JackClient& client_;
  std::string shortName_;
  jack_port_t* port_ = nullptr;
  jack_ringbuffer_t* queue_ = nullptr;
  std::mutex writeLock_;          // the ring buffer takes one writer at a time
  int64_t previousPeriodUs_ = 0;  // process thread: the JACK time the last period started
  int hook_ = 0;
};

// A MIDI input port of our JACK client. Short channel messages are handed to the receiver on
// JACK's process thread as they arrive, each with the moment of its own frame (microseconds of
// the steady clock), not the moment it was read.
class JackMidiInPort {
 public:
  using Receiver = std::function<void(uint32_t message, uint64_t atUs)>;

  JackMidiInPort(JackClient& client, std::string shortName);
  ~JackMidiInPort();
  JackMidiInPort(const JackMidiInPort&) = delete;
  JackMidiInPort& operator=(const JackMidiInPort&) = delete;

  bool open();
  void close();
  bool isOpen() const { return port_ != nullptr; }
  std::string fullName() const { return JackClient::portName(port_); }
  // When it returns, the old receiver is not running and never runs again. UI thread.
  void setReceiver(Receiver receiver);

 private:
  void process(jack_nframes_t frames);

  JackClient& client_;
  std::string shortName_;
  jack_port_t* port_ = nullptr;
  std::mutex receiverLock_;
  Receiver receiver_;
  int hook_ = 0;
};

}  // namespace sonvel
