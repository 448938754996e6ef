/*
 * Picks the default output, the built-in synthesizer before a MIDI port, and wires the platform
 * devices into the engine before MIDI start-up.
 */
#include "platform/DefaultDevices.h"

#include "app/AppState.h"
#include "app/TransportCommands.h"

namespace sonvel {

bool DefaultOutput::open() {
  // Closing first leaves active_ null unless a device opens now, so a failed reopen returns false
  // and send() drops messages.
  close();
  if (synth_.open()) {
    active_ = &synth_;
  } else if (port_.open()) {
    active_ = &port_;
  }
  return active_ != nullptr;
}

void DefaultOutput::send(uint32_t message) {
  if (active_) active_->send(message);
}

void DefaultOutput::close() {
  if (active_) active_->close();
  active_ = nullptr;
}

void openDefaultDevices(PlatformDevices& devices, AppState& app, UserInterface& ui,
                        UiThreadPost& uiPost) {
  app.engine.output = &devices.output;
  app.engine.input = &devices.input;
  app.engine.clock = &devices.clock;
  app.engine.ticker = &devices.ticker;
  app.engine.uiPost = &uiPost;
  startUpMidiDevices(app, ui);
}

}  // namespace sonvel
