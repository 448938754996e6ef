#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midiio/MidiPorts.h"
#include "platform/OwnPorts.h"

class RtMidiIn;

namespace sonvel {

// The program's input: a MIDI input port of the ALSA sequencer or of JACK, or our own virtual
// ports. A JACK port is reached by connecting it to our JACK input; a sequencer port through a
// port of its own. Devices are numbered in list order: the sequencer's, JACK's, then
// VIRTUAL_PORT_NAME. Time stamps count ms of the clock from start().
class PortInput : public MidiInput {
 public:
  PortInput(const Clock& clock, OwnPorts& ports);
  ~PortInput() override;
  int deviceCount() override;
  std::optional<std::string> deviceName(int device) override;
  bool open(int device, MidiInputCallback callback) override;
  bool reset() override;
  void start() override;
  void stop() override;
  void close() override;
  bool isLost() override;

 private:
  enum class Kind { None, Virtual, Jack, Alsa };
  struct Entry {
    std::string name;
    Kind kind;
    unsigned alsaIndex = 0;
  };
  void refreshDevices();
  bool ensureAlsaPort();
  bool openEntry(const Entry& entry);
  static void onAlsaMessage(double, std::vector<unsigned char>* bytes, void* self);
  void deliverBytes(const std::vector<unsigned char>& bytes);
  // Any input thread; atMs is the message's moment on the clock.
  void deliver(uint32_t message, uint32_t atMs);

  const Clock& clock_;
  OwnPorts& ports_;
  std::unique_ptr<RtMidiIn> alsa_;  // lists the sequencer's ports and opens the chosen one
  std::vector<Entry> devices_;
  Kind kind_ = Kind::None;
  std::string name_;
  std::string jackConnection_;  // the JACK port connected to our input for this choice
  std::mutex deliveryLock_;     // held while a message is delivered; stop() waits on it
  MidiInputCallback callback_;
  bool started_ = false;
  uint32_t startTime_ = 0;
};

}  // namespace sonvel
