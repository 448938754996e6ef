/*
 * Opens, switches and restores the MIDI output, the MIDI input and the sound font, and keeps their
 * names and the Metronome and Echo flags in the settings store. startUpMidiDevices reads the
 * remembered flags, font and device names, hands the output name to startUpDevices, then reports
 * failures in a box and missing devices in the status line. The three choosing commands each stop
 * playback first, and the two device choosers also replace lost ports before showing their dialog.
 * switchOutput is the one path that reopens an output: it keeps devicesReady in step and resends
 * the channel programs.
 */
#include "app/DeviceCommands.h"

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Settings.h"
#include "app/TransportCommands.h"
#include "app/UserInterface.h"
#include "midiio/Devices.h"
#include "midiio/Player.h"

namespace sonvel {
namespace {

// Stored as the INPUT setting when the computer keyboard is the input. startUpMidiDevices matches
// the setting against it.
constexpr const char* PC_KEYBOARD_NAME = "pc keyboard";

UserMessage soundFontErrorMessage(const std::string& path) {
  return {"The sound font \"" + path + "\" could not be loaded.", std::string(SONVEL_ERROR),
          MessageIcon::Error};
}

UserMessage outputOpenErrorMessage(const std::string& name) {
  return {"The MIDI output \"" + name + "\" could not be opened.", std::string(SONVEL_ERROR),
          MessageIcon::Error};
}

// The input warning sets Echo Midi In, as it says; once a user has seen it, it is not shown
// again and the remembered Echo flag stays.
void warnNoInput(AppState& app, UserInterface& ui, bool echoBefore) {
  SettingsStore* settings = app.shell.settings;
  // After the first showing, the Echo flag goes back to its value from before the start-up
  // attempt. The first time, the menu is checked and the flags are stored as they then stand.
  if (readFlag(settings, setting::NO_INPUT_WARNING_SHOWN, false)) {
    app.transport.echoMidiIn = echoBefore ? 1 : 0;
    return;
  }
  ui.showMessage(noInputDeviceMessage());
  ui.setMenuCheck(CommandId::EchoMidiIn, true);
  writeFlag(settings, setting::NO_INPUT_WARNING_SHOWN, true);
  rememberFlags(app);
}

void takeRememberedFlags(AppState& app, UserInterface& ui) {
  const SettingsStore* settings = app.shell.settings;
  // The current value is the fallback, so a missing setting keeps the start-up default.
  app.transport.metronomeOn =
      readFlag(settings, setting::METRONOME, app.transport.metronomeOn != 0) ? 1 : 0;
  app.transport.echoMidiIn =
      readFlag(settings, setting::ECHO_MIDI_IN, app.transport.echoMidiIn != 0) ? 1 : 0;
  ui.setMenuCheck(CommandId::Metronome, app.transport.metronomeOn != 0);
  ui.setMenuCheck(CommandId::EchoMidiIn, app.transport.echoMidiIn != 0);
}

std::string inputName(const AppState& app) {
  // The computer keyboard, a missing input engine, or a tag without a name all give the keyboard's
  // name, so the INPUT setting never receives an empty name.
  if (app.transport.inputDevice == PC_KEYBOARD_INPUT || !app.engine.input) return PC_KEYBOARD_NAME;
  return app.engine.input->deviceName(app.transport.inputDevice).value_or(PC_KEYBOARD_NAME);
}

// The remembered output when it is still there; its name in missing when it is not.
std::string rememberedOutput(const AppState& app, std::string& missing) {
  const std::optional<std::string> name = readText(app.shell.settings, setting::OUTPUT);
  // An empty result means there is no usable output name. missing is set only when a non-empty
  // remembered name is absent from the current output list.
  if (!name || name->empty() || !app.engine.output) return {};
  if (indexOfName(app.engine.output->outputNames(), *name) >= 0) return *name;
  missing = *name;
  return {};
}

// The device tried when nothing is remembered: device 0, unless that is our own virtual port,
// which is only ever a choice (-1 then: no device, as on a machine without any).
int16_t defaultInputDevice(const AppState& app) {
  MidiInput* input = app.engine.input;
  if (input && input->deviceCount() > 0 && input->deviceName(0) == VIRTUAL_PORT_NAME) return -1;
  return 0;
}

// Sets inputDevice from the remembered input; its name in missing when it is gone (the default
// is then tried).
void takeRememberedInput(AppState& app, std::string& missing) {
  const std::optional<std::string> name = readText(app.shell.settings, setting::INPUT);
  // An input still at 0 takes the default first, so an unmatched remembered name leaves the
  // default in place.
  if (app.transport.inputDevice == 0) app.transport.inputDevice = defaultInputDevice(app);
  if (!name || name->empty()) return;
  const std::vector<InputDeviceEntry> entries = listInputDevices(app.engine.input);
  for (const InputDeviceEntry& entry : entries) {
    if (entry.name == *name) {
      // The entry's tag, not its position in the list, becomes inputDevice.
      app.transport.inputDevice = entry.tag;
      return;
    }
  }
  missing = *name;
}

std::string missingStatus(const std::string& output, const std::string& input) {
  std::string text;
  if (!output.empty()) text = "Output \"" + output + "\" not found";
  if (!input.empty()) text += (text.empty() ? "" : "; ") + ("input \"" + input + "\" not found");
  // Only the first letter is raised. Input "B" alone gives "Input \"B\" not found"; both give
  // "Output \"A\" not found; input \"B\" not found".
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Closes the open output (after silencing it when it is still there) and opens the named one.
bool switchOutput(AppState& app, const std::string& name, bool silenceOld) {
  // Callers check app.engine.output before calling.
  MidiOutput& output = *app.engine.output;
  if (app.engine.outputOpen && silenceOld) silenceAllChannels(output);
  // Cleared before the open, so a failed open leaves devicesReady at 0 and outputOpen false.
  app.transport.devicesReady = 0;
  app.engine.outputOpen = output.openNamed(name);
  if (!app.engine.outputOpen) return false;
  app.transport.devicesReady = 1;
  // The newly opened port receives each channel's program from the song.
  sendChannelPrograms(output, app.channelPrograms);
  return true;
}

}  // namespace

void rememberFlags(AppState& app) {
  writeFlag(app.shell.settings, setting::METRONOME, app.transport.metronomeOn != 0);
  writeFlag(app.shell.settings, setting::ECHO_MIDI_IN, app.transport.echoMidiIn != 0);
}

void startUpMidiDevices(AppState& app, UserInterface& ui) {
  // The callback holds app and ui by reference; shutDownMidiDevices clears it.
  app.engine.onPlaybackEnded = [&app, &ui] { finishPlayback(app, ui); };
  app.transport.liveChannel = app.selection.currentChannel;
  takeRememberedFlags(app, ui);
  // Taken after the remembered flags apply, so the InputFailed branch can restore it.
  const bool echoBefore = app.transport.echoMidiIn != 0;
  if (app.engine.output) {
    if (auto font = readText(app.shell.settings, setting::SOUND_FONT)) {
      app.engine.output->setSoundFont(*font);
    }
  }
  std::string missingOutput;
  std::string missingInput;
  const std::string output = rememberedOutput(app, missingOutput);
  takeRememberedInput(app, missingInput);
  // A remembered computer keyboard overrides whatever device takeRememberedInput chose.
  if (readText(app.shell.settings, setting::INPUT) == PC_KEYBOARD_NAME) {
    app.transport.inputDevice = PC_KEYBOARD_INPUT;
  }
  switch (startUpDevices(app.engine, app.transport, app.store, output)) {
    case DeviceStartResult::OutputFailed:
      ui.showMessage(outputInitErrorMessage());
      break;
    case DeviceStartResult::InputFailed:
      // A remembered input that is gone is told in the status line, not in a box.
      if (missingInput.empty()) {
        warnNoInput(app, ui, echoBefore);
      } else {
        app.transport.echoMidiIn = echoBefore ? 1 : 0;
      }
      break;
    case DeviceStartResult::Ready:
      break;
  }
  // Set again because the InputFailed branch may have changed the Echo flag after
  // takeRememberedFlags checked it.
  ui.setMenuCheck(CommandId::EchoMidiIn, app.transport.echoMidiIn != 0);
  // Empty when both remembered devices were found, which clears the status line.
  ui.showStatus(missingStatus(missingOutput, missingInput));
}

void shutDownMidiDevices(AppState& app) {
  shutDownDevices(app.engine, app.transport);
  // Dropping the callback releases its references to app and ui.
  app.engine.onPlaybackEnded = nullptr;
}

void selectInputDevice(AppState& app, UserInterface& ui) {
  stopPlaybackNow(app);
  // Lost ports are replaced first, so the dialog starts from the devices actually in use.
  checkLostDevices(app, ui);
  const int16_t current = app.transport.inputDevice;
  const std::optional<int16_t> chosen =
      ui.chooseInputDevice(listInputDevices(app.engine.input), current);
  // Cancelling, or choosing the input already in use, changes nothing but the repaint.
  if (chosen && *chosen != current) {
    if (*chosen == PC_KEYBOARD_INPUT) {
      closeInputPort(app.engine);
      app.transport.inputDevice = PC_KEYBOARD_INPUT;
    } else if (!openInputPort(app.engine, app.transport, app.store, *chosen)) {
      ui.showMessage(noInputDeviceMessage());
      ui.setMenuCheck(CommandId::EchoMidiIn, true);
      rememberFlags(app);
    }
    // The name rather than the tag is stored; start-up matches it against the list by name.
    writeText(app.shell.settings, setting::INPUT, inputName(app));
    ui.showStatus("");
  }
  ui.repaintView();
}

void selectOutputDevice(AppState& app, UserInterface& ui) {
  if (!app.engine.output) return;
  stopPlaybackNow(app);
  checkLostDevices(app, ui);
  const std::vector<std::string> names = app.engine.output->outputNames();
  const std::string current = app.engine.outputOpen ? app.engine.output->openName() : "";
  const std::optional<int> chosen = ui.chooseOutputDevice(names, indexOfName(names, current));
  // A cancelled dialog or an index outside the list returns without any change.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(names.size())) return;
  const std::string& name = names[static_cast<size_t>(*chosen)];
  // Choosing the open output again neither silences nor reopens it.
  if (name == current) return;
  if (switchOutput(app, name, /*silenceOld=*/true)) {
    writeText(app.shell.settings, setting::OUTPUT, name);
    ui.showStatus("");
  } else {
    // The OUTPUT setting keeps the previous name, since it is written only on success.
    ui.showMessage(outputOpenErrorMessage(name));
    // The previous output comes back when it can; otherwise there is none.
    if (!current.empty()) switchOutput(app, current, /*silenceOld=*/false);
  }
  ui.repaintView();
}

void chooseSoundFont(AppState& app, UserInterface& ui) {
  if (!app.engine.output) return;
  stopPlaybackNow(app);
  FileDialogRequest request;
  request.title = "Sound Font";
  request.filters = {{"Sound Fonts", "*.sf2;*.sf3"}};
  // The dialog starts at the last font loaded successfully.
  request.lastPath = readText(app.shell.settings, setting::SOUND_FONT).value_or("");
  const std::optional<std::string> path = ui.choosePath(request);
  if (!path) return;
  // Only a font that loaded is stored, so a failing file is not loaded again at the next start-up.
  if (!app.engine.output->setSoundFont(*path)) {
    ui.showMessage(soundFontErrorMessage(*path));
    return;
  }
  writeText(app.shell.settings, setting::SOUND_FONT, *path);
  // Loading a font resets the synthesizer's programs.
  if (app.engine.outputOpen) sendChannelPrograms(*app.engine.output, app.channelPrograms);
}

bool checkLostDevices(AppState& app, UserInterface& ui) {
  std::string text;
  // Both ports can be lost at once; their messages are joined by a newline into one warning box.
  if (app.engine.output && app.engine.outputOpen && app.engine.output->isLost()) {
    stopPlaybackNow(app);
    const std::string lost = app.engine.output->openName();
    // The gone port cannot be silenced; the built-in synthesizer is the fallback.
    if (switchOutput(app, BUILT_IN_SYNTH_NAME, /*silenceOld=*/false)) {
      text = "The MIDI output \"" + lost +
             "\" is no longer available. Sound now goes to the built-in synthesizer.";
    } else {
      // switchOutput has already cleared outputOpen and devicesReady; the port is also closed.
      app.engine.output->close();
      text = "The MIDI output \"" + lost +
             "\" is no longer available. Choose another one with Midi > Select Output.";
    }
  }
  if (app.engine.input && app.engine.openInput >= 0 && app.engine.input->isLost()) {
    stopPlaybackNow(app);
    // Read before closeInputPort, while the device's name can still be looked up.
    const std::string lost = inputName(app);
    closeInputPort(app.engine);
    app.transport.inputDevice = PC_KEYBOARD_INPUT;
    if (!text.empty()) text += "\n";
    text +=
        "The MIDI input \"" + lost + "\" is no longer available. The PC keyboard is the input now.";
  }
  // True only when a port was lost and the user was told, which also repaints the view.
  if (text.empty()) return false;
  ui.showMessage({text, std::string(SONVEL_WARNING), MessageIcon::Warning});
  ui.repaintView();
  return true;
}

}  // namespace sonvel
