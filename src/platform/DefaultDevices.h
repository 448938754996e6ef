#pragma once

#include "midiio/MidiPorts.h"
#include "midiio/TickThread.h"
#include "platform/BuiltInSynth.h"
#include "platform/RtMidiPorts.h"

namespace sonvel {

struct AppState;
class UserInterface;

// The system's default output: the built-in synthesizer, or, when it cannot start (no
// soundfont, no audio output through any of audioDrivers), the first MIDI output port.
class DefaultOutput : public MidiOutput {
 public:
  explicit DefaultOutput(MidiService service = MidiService::SequencerThenJack,
                         std::vector<std::string> audioDrivers = defaultAudioDrivers())
      : synth_(std::move(audioDrivers)), port_(service) {}
  bool open() override;
  void send(uint32_t message) override;
  void close() override;
  // Whether the built-in synthesizer is the one sounding (after a successful open).
  bool usesBuiltInSynth() const { return active_ == &synth_; }

 private:
  BuiltInSynth synth_;
  RtMidiOutputPort port_;
  MidiOutput* active_ = nullptr;
};

// The real devices of the program: the default output, the MIDI input ports, the steady clock
// and the tick thread. Created by main before the main window and destroyed after it.
struct PlatformDevices {
  SteadyClock clock;
  DefaultOutput output;
  RtMidiInputPort input{clock};
  ThreadTickDriver ticker;
};

// The main window's start-up of the devices: wires them into the engine (with the window's
// queued call as the UI-thread post) and opens them, showing the messages of a failure.
void openDefaultDevices(PlatformDevices& devices, AppState& app, UserInterface& ui,
                        UiThreadPost& uiPost);

}  // namespace sonvel
