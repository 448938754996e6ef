#include "app/Commands.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/DrumEditor.h"
#include "app/LyricCommands.h"
#include "app/OpenCommand.h"
#include "app/SaveCommand.h"
#include "app/TransportCommands.h"
#include "app/UserInterface.h"
#include "edit/Clipboard.h"
#include "edit/Deletions.h"
#include "edit/Inserts.h"
#include "edit/Transforms.h"
#include "edit/ValueDialog.h"
#include "midiio/KeyboardInstrument.h"

// Contents
//   1. helpers: refused edits, the menu flags
//   2. the value-dialog commands and their OK actions
//   3. the other commands
//   4. the pickers
//   5. the command table and dispatchCommand

namespace sonvel {
namespace {

// 1. Helpers ---------------------------------------------------------------------------------

// An edit refused because the song would not fit changed nothing; the user is told why.
void reportIfRefused(bool done, AppState& app, UserInterface& ui) {
  if (!done) ui.showMessage(songFullMessage(app.store));
}

// Select All and the Modify commands cover as many measures as the drum song pattern has
// characters.
int32_t patternLength(const DrumBank& bank) {
  return static_cast<int32_t>(strnlen(bank.songPattern, sizeof bank.songPattern));
}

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

// The transpose kinds' bar runs 0-48 for -24 to +24 semitones.
constexpr int32_t TRANSPOSE_CENTRE = 24;

template <ValueKind kind, ValueAction action>
void valueCommand(AppState& app, UserInterface& ui) {
  runValueDialog(app, ui, kind, action);
}

void applyTempo(AppState& app, UserInterface&, int32_t value) {
  changeTempo(app.store, app.timing, value);
  setPatternStepTimes(app.drumBank, static_cast<int16_t>(value));
}
void applyBeats(AppState& app, UserInterface&, int32_t value) {
  changeBeatsPerMeasure(app.timing, value);
}
void applyPasteTranspose(AppState& app, UserInterface& ui, int32_t value) {
  reportIfRefused(pasteTransposed(app.store, app.selection, value - TRANSPOSE_CENTRE), app, ui);
}
void applyPasteVolume(AppState& app, UserInterface& ui, int32_t value) {
  reportIfRefused(pasteScaledVelocity(app.store, app.selection, value), app, ui);
}
void applyModifyTranspose(AppState& app, UserInterface&, int32_t value) {
  modifyTranspose(app.store, app.selection, app.timing, patternLength(app.drumBank),
                  value - TRANSPOSE_CENTRE);
}
void applyModifyVolume(AppState& app, UserInterface&, int32_t value) {
  modifyVolume(app.store, app.selection, app.timing, patternLength(app.drumBank), value);
}
void applyModulation(AppState& app, UserInterface& ui, int32_t value) {
  reportIfRefused(insertModulation(app.store, app.selection, value), app, ui);
}
void applyPan(AppState& app, UserInterface& ui, int32_t value) {
  reportIfRefused(insertPan(app.store, app.selection, value), app, ui);
}
// The Slide value counts grid steps, although its caption says beats.
void applySlide(AppState& app, UserInterface& ui, int32_t value) {
  reportIfRefused(insertSlides(app.store, app.selection, app.timing.msPerStep * value), app, ui);
}

// 3. The other commands ----------------------------------------------------------------------

// A new, empty song on the default grid. The current channel, the programs, the view, the
// selection rectangle and the undo snapshot stay.
void runNew(AppState& app, UserInterface& ui) {
  app.timing = SongTiming{};
  resetSong(app.store);
  clearDrumBank(app.drumBank, app.timing);
  ui.refreshChannelPicker();
}

// Open with the dispatcher's own steps; remembers whether the file was read (sonvel-cli's dump
// reports it).
void runOpen(AppState& app, UserInterface& ui) {
  openCommand(app, ui);
  selectInRectangle(app.store, app.selection);
  ui.refreshChannelPicker();
  ui.refreshInstrumentPicker();  // the file may have set the channel's program
}

void runSaveAs(AppState& app, UserInterface& ui) {
  saveAsCommand(app, ui, app.shell.lastSavePath);
}

// The restored song has other events at the selected positions, so the selection is rebuilt
// from its rectangle, as after every other edit that moves events.
void runUndo(AppState& app, UserInterface&) {
  restoreUndo(app.store);
  selectInRectangle(app.store, app.selection);
}

void runCut(AppState& app, UserInterface&) {
  cutSelection(app.store, app.selection);
}
void runCopy(AppState& app, UserInterface&) {
  copySelection(app.store, app.selection);
}
void runPaste(AppState& app, UserInterface& ui) {
  reportIfRefused(pasteClipboard(app.store, app.selection), app, ui);
}
void runPasteRepeating(AppState& app, UserInterface& ui) {
  reportIfRefused(pasteRepeating(app.store, app.selection, app.timing), app, ui);
}
void runSelectAll(AppState& app, UserInterface&) {
  selectAll(app.selection, app.timing, patternLength(app.drumBank));
}

template <int controller>
void runControllerSpan(AppState& app, UserInterface& ui) {
  reportIfRefused(insertControllerSpan(app.store, app.selection, controller), app, ui);
}
void runPortamento(AppState& app, UserInterface& ui) {
  reportIfRefused(insertPortamentoSetup(app.store, app.selection), app, ui);
}
template <FadeDirection direction>
void runFade(AppState& app, UserInterface& ui) {
  reportIfRefused(insertFade(app.store, app.selection, direction), app, ui);
}
void runTrill(AppState& app, UserInterface& ui) {
  reportIfRefused(insertTrill(app.store, app.selection, app.timing.msPerStep), app, ui);
}

template <uint32_t kind>
void runDeleteKind(AppState& app, UserInterface&) {
  deleteKindInRange(app.store, app.selection, kind);
}
void runDeletePressure(AppState& app, UserInterface&) {
  deleteKindInRange(app.store, app.selection, 0xA0);
  deleteKindInRange(app.store, app.selection, 0xD0);
}
// Removes the control changes of the range, as it always has, and also the program changes a
// recording from a port brought in, which its name promises.
void runDeletePatchChanges(AppState& app, UserInterface&) {
  deleteKindInRange(app.store, app.selection, 0xB0);
  deleteKindInRange(app.store, app.selection, 0xC0);
}
void runDeleteWholeChannel(AppState& app, UserInterface&) {
  deleteCurrentChannel(app.store, app.selection);
}
void runDeleteMeasure(AppState& app, UserInterface&) {
  deleteTimeRange(app.store, app.selection);
}
void runInsertMeasure(AppState& app, UserInterface&) {
  insertTimeGap(app.store, app.selection);
}

void runStepNotes(AppState& app, UserInterface& ui) {
  reportIfRefused(insertStepNotes(app.store, app.selection, app.timing.msPerStep), app, ui);
}
void runAlignToBeat(AppState& app, UserInterface&) {
  alignToGrid(app.store, app.selection, app.timing.msPerStep);
}
void runVolumePattern(AppState& app, UserInterface& ui) {
  StepPattern& pattern = app.shell.stepPattern;
  readStepPattern(app.store, app.selection, app.timing, pattern);
  if (ui.askStepPattern(pattern)) applyStepPattern(app.store, app.selection, app.timing, pattern);
}
void runRandomize(AppState& app, UserInterface&) {
  randomizeVelocities(app.store, app.selection, app.shell.random);
}
void runDetune(AppState& app, UserInterface& ui) {
  reportIfRefused(detune(app.store, app.selection, app.shell.random), app, ui);
}

void runLyric(AppState& app, UserInterface& ui) {
  releaseLyricKeys(app.transport);
  editLyricCommand(app, ui);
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
  selectInRectangle(app.store, app.selection);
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

// The value-dialog commands' OK repaints the whole window; Paste Special and Slide also ask
// for the view after the dialog, whatever its outcome.
constexpr CommandRow COMMAND_TABLE[] = {
    // File
    {CMD_NEW, runNew, Repaint::View},
    {CMD_OPEN, runOpen, Repaint::View},
    {CMD_SAVE_AS, runSaveAs, Repaint::None},
    {CMD_EXIT, runExit, Repaint::None},
    // Edit
    {CMD_UNDO, runUndo, Repaint::View},
    {CMD_CUT, runCut, Repaint::View},
    {CMD_COPY, runCopy, Repaint::None},
    {CMD_PASTE, runPaste, Repaint::View},
    {CMD_PASTE_TRANSPOSE, valueCommand<ValueKind::PasteTranspose, applyPasteTranspose>,
     Repaint::View},
    {CMD_PASTE_VOLUME, valueCommand<ValueKind::PasteVolume, applyPasteVolume>, Repaint::View},
    {CMD_PASTE_REPEATING, runPasteRepeating, Repaint::View},
    {CMD_SUSTAIN, runControllerSpan<CC_SUSTAIN>, Repaint::View},
    {CMD_PORTAMENTO, runPortamento, Repaint::View},
    {CMD_SOSTENUTO, runControllerSpan<CC_SOSTENUTO>, Repaint::View},
    {CMD_SOFT_PEDAL, runControllerSpan<CC_SOFT_PEDAL>, Repaint::View},
    {CMD_LEGATO, runControllerSpan<CC_LEGATO>, Repaint::View},
    {CMD_MODULATION, valueCommand<ValueKind::Modulation, applyModulation>, Repaint::None},
    {CMD_PAN, valueCommand<ValueKind::Pan, applyPan>, Repaint::None},
    {CMD_FADE_OUT, runFade<FadeDirection::Falling>, Repaint::View},
    {CMD_FADE_IN, runFade<FadeDirection::Rising>, Repaint::View},
    {CMD_TRILL, runTrill, Repaint::View},
    {CMD_SLIDE, valueCommand<ValueKind::Slide, applySlide>, Repaint::View},
    {CMD_STEP_NOTES, runStepNotes, Repaint::View},
    {CMD_INSERT_MEASURE, runInsertMeasure, Repaint::View},
    {CMD_DELETE_CONTROL_CHANGES, runDeleteKind<0xB0>, Repaint::View},
    {CMD_DELETE_PATCH_CHANGES, runDeletePatchChanges, Repaint::View},
    {CMD_DELETE_PITCH_WHEEL, runDeleteKind<0xE0>, Repaint::View},
    {CMD_DELETE_PRESSURE, runDeletePressure, Repaint::View},
    {CMD_DELETE_WHOLE_CHANNEL, runDeleteWholeChannel, Repaint::View},
    {CMD_DELETE_MEASURE, runDeleteMeasure, Repaint::View},
    {CMD_ALIGN_TO_BEAT, runAlignToBeat, Repaint::View},
    {CMD_MODIFY_TRANSPOSE, valueCommand<ValueKind::ModifyTranspose, applyModifyTranspose>,
     Repaint::None},
    {CMD_MODIFY_VOLUME, valueCommand<ValueKind::ModifyVolume, applyModifyVolume>, Repaint::None},
    {CMD_VOLUME_PATTERN, runVolumePattern, Repaint::View},
    {CMD_RANDOMIZE, runRandomize, Repaint::None},
    {CMD_DETUNE, runDetune, Repaint::None},
    {CMD_TRACK_NAME, editTrackNameCommand, Repaint::None},
    {CMD_LYRIC, runLyric, Repaint::None},
    {CMD_SELECT_ALL, runSelectAll, Repaint::View},
    {CMD_ZOOM, runZoom, Repaint::View},
    // Midi; Play, Stop and Select Input repaint by themselves
    {CMD_PLAY, playSong, Repaint::None},
    {CMD_RECORD, recordSong, Repaint::None},
    {CMD_STOP, stopSong, Repaint::None},
    {CMD_METRONOME, runMetronome, Repaint::None},
    {CMD_ALIGN_RECORDING, runAlignRecording, Repaint::None},
    {CMD_ECHO_MIDI_IN, runEchoMidiIn, Repaint::None},
    {CMD_TEMPO, valueCommand<ValueKind::Tempo, applyTempo>, Repaint::None},
    {CMD_BEATS_PER_MEASURE, valueCommand<ValueKind::Beats, applyBeats>, Repaint::None},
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
  // Any command may have changed the song; rebuilding the note ends once more costs little.
  markSongChanged(app.view, app.store, app.timing);
  if (row->repaint == Repaint::View) ui.repaintView();
}

}  // namespace sonvel
