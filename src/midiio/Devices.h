#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midiio/MidiEngine.h"
#include "midiio/TransportState.h"
#include "model/EventStore.h"
#include "model/Messages.h"

namespace sonvel {

// One entry of the Select Input Device list: the shown name and the input choice it stands for.
struct InputDeviceEntry {
  std::string name;  // the device's product name, or "pc keyboard"
  int16_t tag;       // the device number, or PC_KEYBOARD_INPUT
};

enum class DeviceStartResult {
  Ready,         // output open; the input port open, or the keyboard chosen
  OutputFailed,  // no output: devicesReady stays clear, no input is tried
  InputFailed,   // output open; the input port failed, the keyboard is now the input
};

// "The was an error initializing a MIDI output device." captioned "Sonvel Error".
UserMessage outputInitErrorMessage();
// "No MIDI input devices found. Use PC keyboard." captioned "Sonvel Warning".
UserMessage noInputDeviceMessage();

// Start-up, UI thread: clears playing, opens the output (the named one, else the default output),
// sets devicesReady, then opens the chosen input port (see openInputPort). Messages and menu
// checks are the caller's.
DeviceStartResult startUpDevices(MidiEngine& engine, TransportState& transport, EventStore& store,
                                 const std::string& outputName = {});

// "No MIDI output is open. Choose one with Midi > Select Output." captioned "Sonvel Warning":
// what Play, Record and the audition say when there is no output.
UserMessage noOutputMessage();

// Opens, resets and starts input port `device` with receiveInputMessage (into insertBuffer) as
// its callback. On failure the computer keyboard becomes the input and echoMidiIn is set; returns
// false. UI thread, while no playback runs.
bool openInputPort(MidiEngine& engine, TransportState& transport, EventStore& store,
                   int16_t device);

// Closes the open input port, if any. UI thread, while no playback runs.
void closeInputPort(MidiEngine& engine);

// Shut-down, UI thread: ends playback and waits for the tick (which silences the channels) so
// that nothing is sent to a closed port, then closes the output and the input port. A recording
// still running is discarded.
void shutDownDevices(MidiEngine& engine, TransportState& transport);

// The Select Input Device list: every input device whose name can be read, by number, then
// "pc keyboard". UI thread.
std::vector<InputDeviceEntry> listInputDevices(MidiInput* input);

// The position of name in names, or -1.
int indexOfName(const std::vector<std::string>& names, const std::string& name);

// The entry to select when the dialog opens: the one tagged with current, else "pc keyboard"
// (the last entry).
int entryIndexOf(const std::vector<InputDeviceEntry>& entries, int16_t current);

}  // namespace sonvel
