#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midiio/MidiPorts.h"

class RtMidiIn;
class RtMidiOut;

namespace sonvel {

// The client name of our own ports; the port lists leave them out.
inline constexpr const char* MIDI_CLIENT_NAME = "Sonvel";

// Whether a port of the system's list is a real device: not the sequencer's "Midi Through"
// ports and not one of ours.
bool isDevicePort(const std::string& name);

// Which system MIDI service the ports use: the ALSA sequencer when there is one, else JACK; or
// JACK only (a test that runs its own JACK server on a machine that also has a sequencer).
enum class MidiService { SequencerThenJack, JackOnly };

// The first real MIDI output port, through the ALSA sequencer or else JACK. send() is safe from
// any thread.
class RtMidiOutputPort : public MidiOutput {
 public:
  explicit RtMidiOutputPort(MidiService service = MidiService::SequencerThenJack);
  ~RtMidiOutputPort() override;
  bool open() override;
  void send(uint32_t message) override;
  void close() override;

 private:
  MidiService service_;
  std::mutex lock_;
  std::unique_ptr<RtMidiOut> port_;
  bool open_ = false;
};

// The real MIDI input ports, through the ALSA sequencer or else JACK. Product names are the
// ports' names; time stamps count ms of the clock from start().
class RtMidiInputPort : public MidiInput {
 public:
  explicit RtMidiInputPort(const Clock& clock,
                           MidiService service = MidiService::SequencerThenJack);
  ~RtMidiInputPort() override;
  int deviceCount() override;
  std::optional<std::string> deviceName(int device) override;
  bool open(int device, MidiInputCallback callback) override;
  bool reset() override;
  void start() override;
  void stop() override;
  void close() override;

 private:
  static void onMessage(double, std::vector<unsigned char>* bytes, void* self);
  void deliver(const std::vector<unsigned char>& bytes);
  bool ensurePort();
  void refreshDevices();

  const Clock& clock_;
  MidiService service_;
  std::unique_ptr<RtMidiIn> port_;
  std::vector<unsigned> deviceIndex_;  // system port index of each device number
  std::vector<std::string> deviceNames_;
  std::mutex deliveryLock_;  // held while a message is delivered; stop() waits on it
  MidiInputCallback callback_;
  bool started_ = false;
  uint32_t startTime_ = 0;
};

}  // namespace sonvel
