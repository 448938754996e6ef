#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midiio/MidiPorts.h"
#include "platform/BuiltInSynth.h"
#include "platform/OwnPorts.h"

class RtMidiOut;

namespace sonvel {

// The program's output: the built-in synthesizer, a MIDI output port of the ALSA sequencer or of
// JACK, or our own virtual ports, one at a time. A JACK port is reached by connecting our JACK
// output to it; a sequencer port through a port of its own. send() is safe from any thread.
class PortOutput : public MidiOutput {
 public:
  explicit PortOutput(OwnPorts& ports,
                      std::vector<std::string> audioDrivers = defaultAudioDrivers());
  ~PortOutput() override;

  // The default output: the built-in synthesizer, or, when it cannot start (no soundfont, no
  // audio output), the first MIDI output port.
  bool open() override;
  void send(uint32_t message) override;
  void sendAt(uint32_t message, uint64_t dueUs) override;
  void close() override;
  std::vector<std::string> outputNames() override;
  bool openNamed(const std::string& name) override;
  std::string openName() const override;
  bool isLost() override;
  bool setSoundFont(const std::string& path) override;

  // The built-in synthesizer's audio buffering, for its next open. UI thread, before open().
  void setSynthBuffers(const SynthBuffers& buffers) { synth_.setBuffers(buffers); }

  // Whether the built-in synthesizer is the one sounding.
  bool usesBuiltInSynth() const { return kind_ == Kind::Synth; }

 private:
  enum class Kind { None, Synth, Virtual, Jack, Alsa };
  struct Entry {
    std::string name;
    Kind kind;
    unsigned alsaIndex = 0;
  };
  std::vector<Entry> entries();
  bool openEntry(const Entry& entry);
  bool ensureAlsaLister();
  bool alsaPortPresent(const std::string& name);
  void sendNow(uint32_t message);  // with sendLock_ held

  OwnPorts& ports_;
  BuiltInSynth synth_;
  std::unique_ptr<RtMidiOut> alsa_;  // lists the sequencer's ports and opens the chosen one
  std::mutex sendLock_;              // held by senders and while the output changes
  std::atomic<Kind> kind_{Kind::None};
  std::string name_;            // of the open output
  std::string jackConnection_;  // the JACK port our output was connected to for this choice
};

}  // namespace sonvel
