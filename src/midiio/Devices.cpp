/*
 * Opens, switches and closes an engine's MIDI ports, and builds the lists that the device dialogs
 * show. Start-up opens the output before any input, and an input that fails falls back to the
 * computer keyboard. Shut-down ends the tick before it closes the output. The message builders
 * only return text, caption and icon; showing them is up to the caller.
 */
#include "midiio/Devices.h"

#include "midiio/Player.h"
#include "midiio/Recorder.h"

namespace sonvel {

UserMessage outputInitErrorMessage() {
  return {"The was an error initializing a MIDI output device.", std::string(SONVEL_ERROR),
          MessageIcon::Error};
}

UserMessage noInputDeviceMessage() {
  return {"No MIDI input devices found. Use PC keyboard.", std::string(SONVEL_WARNING),
          MessageIcon::Warning};
}

UserMessage noOutputMessage() {
  return {"No MIDI output is open. Choose one with Midi > Select Output.",
          std::string(SONVEL_WARNING), MessageIcon::Warning};
}

DeviceStartResult startUpDevices(MidiEngine& engine, TransportState& transport, EventStore& store,
                                 const std::string& outputName) {
  transport.playing = 0;
  // The tick thread needs no resolution request: it sleeps until each 5 ms deadline.
  engine.outputOpen = engine.output && (outputName.empty() ? engine.output->open()
                                                           : engine.output->openNamed(outputName));
  // A null output pointer also leaves outputOpen false, so it ends here as OutputFailed, just like
  // a port that would not open.
  if (!engine.outputOpen) return DeviceStartResult::OutputFailed;
  transport.devicesReady = 1;
  // The keyboard needs no port, so start-up is complete once the output is open.
  if (transport.inputDevice == PC_KEYBOARD_INPUT) return DeviceStartResult::Ready;
  return openInputPort(engine, transport, store, transport.inputDevice)
             ? DeviceStartResult::Ready
             : DeviceStartResult::InputFailed;
}

bool openInputPort(MidiEngine& engine, TransportState& transport, EventStore& store,
                   int16_t device) {
  // Any port already open is closed first, because the input keeps one open port at a time.
  closeInputPort(engine);
  // The callback holds references to engine, transport and store, so all three must outlive the
  // open port. It runs on the port's own thread.
  auto callback = [&engine, &transport, &store](uint32_t kind, uint32_t message, uint32_t time) {
    receiveInputMessage(engine, transport, store.insertBuffer, kind, message, time);
  };
  if (engine.input && engine.input->open(device, callback)) {
    if (engine.input->reset()) {
      engine.openInput = device;
      transport.inputDevice = device;
      engine.input->start();  // live playing: the port runs all the time
      return true;
    }
    // A port that opened but would not reset is closed again before falling back to the keyboard.
    engine.input->close();
  }
  transport.inputDevice = PC_KEYBOARD_INPUT;
  transport.echoMidiIn = 1;
  return false;
}

void closeInputPort(MidiEngine& engine) {
  // openInput below 0 means no port is open, so a second call does nothing.
  if (engine.openInput < 0) return;
  engine.input->close();
  engine.openInput = -1;
}

void shutDownDevices(MidiEngine& engine, TransportState& transport) {
  requestStop(transport);
  if (engine.ticker) engine.ticker->join();
  engine.endPending = false;  // the window is going: nothing is asked any more
  if (engine.outputOpen) engine.output->close();
  engine.outputOpen = false;
  transport.devicesReady = 0;
  closeInputPort(engine);
}

std::vector<InputDeviceEntry> listInputDevices(MidiInput* input) {
  std::vector<InputDeviceEntry> entries;
  const int count = input ? input->deviceCount() : 0;
  // Device numbers stop below PC_KEYBOARD_INPUT, so no real device shares the keyboard's tag.
  // Devices whose names cannot be read are skipped, so an entry's position can differ from its
  // tag.
  for (int d = 0; d < count && d < PC_KEYBOARD_INPUT; ++d) {
    if (auto name = input->deviceName(d)) {
      entries.push_back({std::move(*name), static_cast<int16_t>(d)});
    }
  }
  entries.push_back({"pc keyboard", PC_KEYBOARD_INPUT});
  return entries;
}

int indexOfName(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int entryIndexOf(const std::vector<InputDeviceEntry>& entries, int16_t current) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // If a tag appears more than once, the first entry with it wins.
    if (entries[i].tag == current) return static_cast<int>(i);
  }
  return entries.empty() ? -1 : static_cast<int>(entries.size()) - 1;
}

}  // namespace sonvel
