#pragma once

#include "midiio/MidiPorts.h"
#include "midiio/TickThread.h"
#include "platform/OwnPorts.h"
#include "platform/PortInput.h"
#include "platform/PortOutput.h"

namespace sonvel {

// The real devices of the program: our own ports, the output, the input, the steady clock and
// the tick thread. Created by main before the main window and destroyed after it; main wires
// them into the engine.
struct PlatformDevices {
  explicit PlatformDevices(MidiService service = MidiService::SequencerAndJack,
                           std::vector<std::string> audioDrivers = defaultAudioDrivers())
      : ports(service), output(ports, std::move(audioDrivers)), input(clock, ports) {}

  SteadyClock clock;
  OwnPorts ports;  // first in, last out: the output and input route through it
  PortOutput output;
  PortInput input;
  ThreadTickDriver ticker;
};

}  // namespace sonvel
