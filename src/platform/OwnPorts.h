#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/JackClient.h"
#include "platform/JackMidiPorts.h"

class RtMidiIn;
class RtMidiOut;

namespace sonvel {

// The client name of our own ports; the port lists leave them out.
inline constexpr const char* MIDI_CLIENT_NAME = "Sonvel";

// Whether a port of the ALSA sequencer's list is a real device: not the sequencer's "Midi
// Through" ports and not one of ours.
bool isDevicePort(const std::string& name);

// A sequencer port name without the client and port numbers it ends with ("Keys:Keys MIDI 1
// 24:0" is "Keys:Keys MIDI 1"): the numbers change when a device is plugged in again, the name
// by which a choice is remembered must not.
std::string withoutPortNumbers(const std::string& name);

// Which system MIDI services the ports use: the ALSA sequencer (when the machine has one) and
// JACK (when a server runs); or JACK only (a test that runs its own JACK server on a machine
// that also has a sequencer).
enum class MidiService { SequencerAndJack, JackOnly };

// The ports every patchbay sees: our one JACK client with its "out" and "in" MIDI ports, and a
// virtual output and input on the ALSA sequencer, all named "Sonvel". The choosing output and
// input route through them. UI thread, except where said.
class OwnPorts {
 public:
  explicit OwnPorts(MidiService service);
  ~OwnPorts();
  OwnPorts(const OwnPorts&) = delete;
  OwnPorts& operator=(const OwnPorts&) = delete;

  // Joins a running JACK server and opens every virtual port that can be opened. Again after
  // the server went: a server that answers now is joined anew.
  void open();
  void close();
  MidiService service() const { return service_; }

  // Joined to a JACK server that is still running.
  bool jackOpen() const { return jack_.isOpen() && jackOut_.isOpen(); }
  // Whether any virtual port exists (the lists then offer VIRTUAL_PORT_NAME).
  bool haveVirtualOutput() const;
  bool haveVirtualInput() const;

  JackClient& jack() { return jack_; }
  JackMidiOutPort& jackOut() { return jackOut_; }
  JackMidiInPort& jackIn() { return jackIn_; }
  // Null when the sequencer has no room for us or the machine has none.
  RtMidiOut* alsaVirtualOut() { return alsaOut_.get(); }
  RtMidiIn* alsaVirtualIn() { return alsaIn_.get(); }

  // Any thread: the message on every virtual output.
  void sendVirtual(uint32_t message);
  // The same for a message that fell due at dueUs: JACK places it at that moment.
  void sendVirtualAt(uint32_t message, uint64_t dueUs);

  // Called on a JACK thread when the server shuts down; it must only hand the news on.
  void setServerLostHandler(std::function<void()> handler);

 private:
  void openJack();
  void openAlsa();

  MidiService service_;
  JackClient jack_;
  JackMidiOutPort jackOut_;
  JackMidiInPort jackIn_;
  std::unique_ptr<RtMidiOut> alsaOut_;
  std::unique_ptr<RtMidiIn> alsaIn_;
  std::mutex alsaSendLock_;  // an RtMidi port takes one sender at a time
  std::function<void()> serverLost_;
};

// Sends a packed short message on an RtMidi port; a failure loses the message.
void sendShortMessage(RtMidiOut& port, uint32_t message);

}  // namespace sonvel
