#include "app/Commands.h"

#include <algorithm>
#include <span>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/DrumEditor.h"
#include "app/TransportCommands.h"
#include "app/UserInterface.h"
#include "edit/ValueDialog.h"

// Contents
//   1. the menu flags
//   2. the value-dialog commands and their OK actions
//   3. the commands handled here (New, Undo, About, Help, Exit)
//   4. the pickers
//   5. the command table and dispatchCommand

namespace sonvel {
namespace {

// 1. The menu flags -------------------------------------------------------------------------

template <typename Flag>
int32_t toggle(Flag& flag) {
  const int32_t value = flag ? 0 : 1;
  flag = value;
  return value;
}

void toggleChecked(UserInterface& ui, int id, auto& flag) {
  ui.setMenuCheck(id, toggle(flag) != 0);
}

// Pitch Wheel and Mod Wheel exclude each other; Volume goes with either.
void toggleMouseWheelAction(UserInterface& ui, int id, int32_t& flag, int otherId, int32_t& other) {
  toggleChecked(ui, id, flag);
  if (flag && other) {
    other = 0;
    ui.setMenuCheck(otherId, false);
  }
}

// 2. The value-dialog commands --------------------------------------------------------------

using ValueAction = void (*)(AppState&, UserInterface&, int32_t value);

// Runs the value dialog of that kind; on OK runs the action and repaints the whole window, as
// the dialog's OK does. Cancel changes nothing.
void runValueDialog(AppState& app, UserInterface& ui, ValueKind kind, ValueAction action) {
  const ValueDialogSetup setup = valueDialogSetup(kind, app.timing);
  if (const std::optional<int32_t> value = ui.askValue(setup)) {
    action(app, ui, *value);
    ui.repaintWindow();
  }
}

void applyTempo(AppState& app, UserInterface&, int32_t value) {
  changeTempo(app.store, app.timing, value);
  setPatternStepTimes(app.drumBank, static_cast<int16_t>(value));
}

void applyBeats(AppState& app, UserInterface&, int32_t value) {
  changeBeatsPerMeasure(app.timing, value);
}

void runTempo(AppState& app, UserInterface& ui) {
  runValueDialog(app, ui, ValueKind::Tempo, applyTempo);
}
void runBeats(AppState& app, UserInterface& ui) {
  runValueDialog(app, ui, ValueKind::Beats, applyBeats);
}

// 3. Commands handled here ------------------------------------------------------------------

// A new, empty song on the default grid. The current channel, the programs, the view, the
// selection rectangle and the undo snapshot stay.
void runNew(AppState& app, UserInterface& ui) {
  app.timing = SongTiming{};
  resetSong(app.store);
  clearDrumBank(app.drumBank, app.timing);
  ui.refreshChannelPicker();
}

void runUndo(AppState& app, UserInterface&) {
  restoreUndo(app.store);
}

void runAbout(AppState& app, UserInterface& ui) {
  ui.showAbout(app.store.songEvents.count);
}
void runHelp(AppState&, UserInterface& ui) {
  ui.openHelp();
}
void runExit(AppState&, UserInterface& ui) {
  ui.closeMainWindow();
}

void runZoom(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CMD_ZOOM, app.view.zoomed);
}
void runMetronome(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CMD_METRONOME, app.transport.metronomeOn);
}
void runAlignRecording(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CMD_ALIGN_RECORDING, app.transport.alignRecording);
}
void runEchoMidiIn(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CMD_ECHO_MIDI_IN, app.transport.echoMidiIn);
}
void runMouseVolume(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CMD_MOUSE_VOLUME, app.view.mouseActionVolume);
}
void runMousePitchWheel(AppState& app, UserInterface& ui) {
  toggleMouseWheelAction(ui, CMD_MOUSE_PITCH_WHEEL, app.view.mouseActionPitchWheel,
                         CMD_MOUSE_MOD_WHEEL, app.view.mouseActionModWheel);
}
void runMouseModWheel(AppState& app, UserInterface& ui) {
  toggleMouseWheelAction(ui, CMD_MOUSE_MOD_WHEEL, app.view.mouseActionModWheel,
                         CMD_MOUSE_PITCH_WHEEL, app.view.mouseActionPitchWheel);
}

// 4. The pickers ----------------------------------------------------------------------------

bool inputIsComputerKeyboard(const AppState& app) {
  return app.transport.inputDevice == PC_KEYBOARD_INPUT;
}

// The computer-keyboard instrument plays on the current channel, so it gets that channel's
// program at once.
void sendCurrentProgram(AppState& app) {
  if (!inputIsComputerKeyboard(app) || !app.engine.output || !app.engine.outputOpen) return;
  const int channel = app.selection.currentChannel;
  app.engine.output->send(
      packMessage(0xC0u + static_cast<uint32_t>(channel),
                  static_cast<uint32_t>(app.channelPrograms[static_cast<size_t>(channel)]), 0));
}

void channelPicked(AppState& app, UserInterface& ui, int32_t index) {
  if (index < 0 || index > 15) return;
  app.selection.currentChannel = static_cast<int16_t>(index);
  ui.refreshInstrumentPicker();
  sendCurrentProgram(app);
  ui.focusMainWindow();
  ui.repaintWindow();
}

// Without a selection the channel keeps its program, which is still resent.
void instrumentPicked(AppState& app, UserInterface& ui, int32_t index) {
  if (index >= 0 && index <= 127) {
    app.channelPrograms[static_cast<size_t>(app.selection.currentChannel)] =
        static_cast<int16_t>(index);
  }
  sendCurrentProgram(app);
  ui.focusMainWindow();
}

// 5. The command table ----------------------------------------------------------------------

enum class Repaint {
  None,  // the handler repaints what it changed, or nothing changed on screen
  View,  // repaintView after the handler (after its dialog, whatever the outcome)
};

using Handler = void (*)(AppState&, UserInterface&);

struct CommandRow {
  int id;
  Handler run;
  Repaint repaint;
};

constexpr CommandRow COMMAND_TABLE[] = {
    // File
    {CMD_NEW, runNew, Repaint::View},
    {CMD_EXIT, runExit, Repaint::None},
    // Edit
    {CMD_UNDO, runUndo, Repaint::View},
    {CMD_ZOOM, runZoom, Repaint::View},
    // Midi
    // Play, Stop and Select Input repaint by themselves.
    {CMD_PLAY, playSong, Repaint::None},
    {CMD_RECORD, recordSong, Repaint::None},
    {CMD_STOP, stopSong, Repaint::None},
    {CMD_METRONOME, runMetronome, Repaint::None},
    {CMD_ALIGN_RECORDING, runAlignRecording, Repaint::None},
    {CMD_ECHO_MIDI_IN, runEchoMidiIn, Repaint::None},
    {CMD_TEMPO, runTempo, Repaint::None},
    {CMD_BEATS_PER_MEASURE, runBeats, Repaint::None},
    {CMD_MOUSE_VOLUME, runMouseVolume, Repaint::None},
    {CMD_MOUSE_PITCH_WHEEL, runMousePitchWheel, Repaint::None},
    {CMD_MOUSE_MOD_WHEEL, runMouseModWheel, Repaint::None},
    {CMD_EDIT_DRUMS, openDrumEditor, Repaint::View},
    {CMD_SELECT_INPUT, selectInputDevice, Repaint::None},
    // Help
    {CMD_HELP_INDEX, runHelp, Repaint::None},
    {CMD_ABOUT, runAbout, Repaint::None},
};

const CommandRow* findRow(int id) {
  const auto row = std::find_if(std::begin(COMMAND_TABLE), std::end(COMMAND_TABLE),
                                [id](const CommandRow& r) { return r.id == id; });
  return row == std::end(COMMAND_TABLE) ? nullptr : row;
}

}  // namespace

bool hasCommandRow(int id) {
  return findRow(id) != nullptr;
}

std::string aboutSongInfo(int32_t eventCount) {
  return "Total # of Commands: " + std::to_string(eventCount) + " Max " +
         std::to_string(ABOUT_MAX_COMMANDS);
}

void dispatchCommand(AppState& app, UserInterface& ui, int id, int notification,
                     int32_t selectedIndex) {
  // A command never runs beside the player: a running recording is kept or discarded first.
  stopPlaybackNow(app);
  if (id == ID_CHANNEL_PICKER || id == ID_INSTRUMENT_PICKER) {
    if (notification != PICKER_SELECTION_CHANGED) return;
    if (id == ID_CHANNEL_PICKER) {
      channelPicked(app, ui, selectedIndex);
    } else {
      instrumentPicked(app, ui, selectedIndex);
    }
    return;
  }
  const CommandRow* row = findRow(id);
  if (!row) return;
  row->run(app, ui);
  if (row->repaint == Repaint::View) ui.repaintView();
}

}  // namespace sonvel
