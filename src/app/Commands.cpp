#include "app/Commands.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/DeviceCommands.h"
#include "app/DrumEditor.h"
#include "app/ExportAudio.h"
#include "app/LyricCommands.h"
#include "app/OpenCommand.h"
#include "app/RecentFiles.h"
#include "app/SaveCommand.h"
#include "app/SongDocument.h"
#include "app/TransportCommands.h"
#include "app/UndoSteps.h"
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

void toggleChecked(UserInterface& ui, CommandId id, auto& flag) {
  ui.setMenuCheck(id, toggle(flag) != 0);
}

// Pitch Wheel and Mod Wheel exclude each other; Volume goes with either.
void toggleMouseWheelAction(UserInterface& ui, CommandId id, int32_t& flag, CommandId otherId,
                            int32_t& other) {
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

// A new, empty song on the default grid with a fresh undo history, once unsaved changes are
// settled. The current channel, the programs, the view and the selection rectangle stay.
void runNew(AppState& app, UserInterface& ui) {
  if (!settleUnsavedChanges(app, ui)) return;
  app.timing = SongTiming{};
  resetSong(app.store);
  clearDrumBank(app.drumBank, app.timing);
  startFreshHistory(app);
  markSongSaved(app, ui, "");
  ui.refreshChannelPicker();
}

// Open with the dispatcher's own steps; remembers whether the file was read (sonvel-cli's dump
// reports it).
void runOpen(AppState& app, UserInterface& ui) {
  openCommand(app, ui);
  selectInRectangle(app.store, app.selection);
  ui.refreshChannelPicker();
  ui.refreshInstrumentPicker();  // the file may have set the channel's program
  // The file just read, or after a cancelled dialog the last one read, already at the top.
  if (app.shell.lastOpenRead && !app.shell.lastOpenPath.empty()) {
    rememberRecentFile(app.shell, app.shell.lastOpenPath);
  }
}

void runSave(AppState& app, UserInterface& ui) {
  saveCommand(app, ui);
}
void runSaveAs(AppState& app, UserInterface& ui) {
  saveAsDocument(app, ui);
}

// File > Open Recent: Open with the listed path already chosen. An entry without a file does
// nothing.
template <size_t entry>
void runOpenRecent(AppState& app, UserInterface& ui) {
  if (entry >= app.shell.recentFiles.size()) return;
  app.shell.chosenOpenPath = app.shell.recentFiles[entry];
  runOpen(app, ui);
  app.shell.chosenOpenPath.reset();
}

void runCut(AppState& app, UserInterface&) {
  cutSelection(app.store, app.selection);
}
// Delete Notes: Cut without touching the clipboard; the dispatch makes it one undo step.
void runDeleteNotes(AppState& app, UserInterface&) {
  if (app.store.selectedNotes.empty()) return;
  deleteSelection(app.store);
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
// Removes the control changes of the range (bank, volume, pan and the rest: the settings a patch
// plays with) and its program changes, which a recording from a port brings in and which the
// command's name promises.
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
  toggleChecked(ui, CommandId::Zoom, app.view.zoomed);
}
void runMetronome(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CommandId::Metronome, app.transport.metronomeOn);
  rememberFlags(app);
}
void runAlignRecording(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CommandId::AlignRecording, app.transport.alignRecording);
}
void runEchoMidiIn(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CommandId::EchoMidiIn, app.transport.echoMidiIn);
  rememberFlags(app);
}
void runMouseVolume(AppState& app, UserInterface& ui) {
  toggleChecked(ui, CommandId::MouseVolume, app.view.mouseActionVolume);
}
void runMousePitchWheel(AppState& app, UserInterface& ui) {
  toggleMouseWheelAction(ui, CommandId::MousePitchWheel, app.view.mouseActionPitchWheel,
                         CommandId::MouseModWheel, app.view.mouseActionModWheel);
}
void runMouseModWheel(AppState& app, UserInterface& ui) {
  toggleMouseWheelAction(ui, CommandId::MouseModWheel, app.view.mouseActionModWheel,
                         CommandId::MousePitchWheel, app.view.mouseActionPitchWheel);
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
  app.transport.liveChannel = app.selection.currentChannel;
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
  CommandId id;
  Handler run;
  Repaint repaint;
};

// The value-dialog commands' OK repaints the whole window; Paste Special and Slide also ask
// for the view after the dialog, whatever its outcome.
constexpr CommandRow COMMAND_TABLE[] = {
    // File
    {CommandId::New, runNew, Repaint::View},
    {CommandId::Open, runOpen, Repaint::View},
    {CommandId::Save, runSave, Repaint::None},
    {CommandId::OpenRecent1, runOpenRecent<0>, Repaint::View},
    {CommandId::OpenRecent2, runOpenRecent<1>, Repaint::View},
    {CommandId::OpenRecent3, runOpenRecent<2>, Repaint::View},
    {CommandId::OpenRecent4, runOpenRecent<3>, Repaint::View},
    {CommandId::OpenRecent5, runOpenRecent<4>, Repaint::View},
    {CommandId::OpenRecent6, runOpenRecent<5>, Repaint::View},
    {CommandId::OpenRecent7, runOpenRecent<6>, Repaint::View},
    {CommandId::OpenRecent8, runOpenRecent<7>, Repaint::View},
    {CommandId::SaveAs, runSaveAs, Repaint::None},
    {CommandId::ExportAudio, exportAudio, Repaint::None},
    {CommandId::Exit, runExit, Repaint::None},
    // Edit
    {CommandId::Undo, undoStep, Repaint::View},
    {CommandId::Redo, redoStep, Repaint::View},
    {CommandId::Cut, runCut, Repaint::View},
    {CommandId::DeleteNotes, runDeleteNotes, Repaint::View},
    {CommandId::Copy, runCopy, Repaint::None},
    {CommandId::Paste, runPaste, Repaint::View},
    {CommandId::PasteTranspose, valueCommand<ValueKind::PasteTranspose, applyPasteTranspose>,
     Repaint::View},
    {CommandId::PasteVolume, valueCommand<ValueKind::PasteVolume, applyPasteVolume>, Repaint::View},
    {CommandId::PasteRepeating, runPasteRepeating, Repaint::View},
    {CommandId::Sustain, runControllerSpan<CC_SUSTAIN>, Repaint::View},
    {CommandId::Portamento, runPortamento, Repaint::View},
    {CommandId::Sostenuto, runControllerSpan<CC_SOSTENUTO>, Repaint::View},
    {CommandId::SoftPedal, runControllerSpan<CC_SOFT_PEDAL>, Repaint::View},
    {CommandId::Legato, runControllerSpan<CC_LEGATO>, Repaint::View},
    {CommandId::Modulation, valueCommand<ValueKind::Modulation, applyModulation>, Repaint::None},
    {CommandId::Pan, valueCommand<ValueKind::Pan, applyPan>, Repaint::None},
    {CommandId::FadeOut, runFade<FadeDirection::Falling>, Repaint::View},
    {CommandId::FadeIn, runFade<FadeDirection::Rising>, Repaint::View},
    {CommandId::Trill, runTrill, Repaint::View},
    {CommandId::Slide, valueCommand<ValueKind::Slide, applySlide>, Repaint::View},
    {CommandId::StepNotes, runStepNotes, Repaint::View},
    {CommandId::InsertMeasure, runInsertMeasure, Repaint::View},
    {CommandId::DeleteControlChanges, runDeleteKind<0xB0>, Repaint::View},
    {CommandId::DeletePatchChanges, runDeletePatchChanges, Repaint::View},
    {CommandId::DeletePitchWheel, runDeleteKind<0xE0>, Repaint::View},
    {CommandId::DeletePressure, runDeletePressure, Repaint::View},
    {CommandId::DeleteWholeChannel, runDeleteWholeChannel, Repaint::View},
    {CommandId::DeleteMeasure, runDeleteMeasure, Repaint::View},
    {CommandId::AlignToBeat, runAlignToBeat, Repaint::View},
    {CommandId::ModifyTranspose, valueCommand<ValueKind::ModifyTranspose, applyModifyTranspose>,
     Repaint::None},
    {CommandId::ModifyVolume, valueCommand<ValueKind::ModifyVolume, applyModifyVolume>,
     Repaint::None},
    {CommandId::VolumePattern, runVolumePattern, Repaint::View},
    {CommandId::Randomize, runRandomize, Repaint::None},
    {CommandId::Detune, runDetune, Repaint::None},
    {CommandId::TrackName, editTrackNameCommand, Repaint::None},
    {CommandId::Lyric, runLyric, Repaint::None},
    {CommandId::SelectAll, runSelectAll, Repaint::View},
    {CommandId::Zoom, runZoom, Repaint::View},
    // Midi; Play, Stop and Select Input repaint by themselves
    {CommandId::Play, playSong, Repaint::None},
    {CommandId::Record, recordSong, Repaint::None},
    {CommandId::Stop, stopSong, Repaint::None},
    {CommandId::Metronome, runMetronome, Repaint::None},
    {CommandId::AlignRecording, runAlignRecording, Repaint::None},
    {CommandId::EchoMidiIn, runEchoMidiIn, Repaint::None},
    {CommandId::Tempo, valueCommand<ValueKind::Tempo, applyTempo>, Repaint::None},
    {CommandId::BeatsPerMeasure, valueCommand<ValueKind::Beats, applyBeats>, Repaint::None},
    {CommandId::MouseVolume, runMouseVolume, Repaint::None},
    {CommandId::MousePitchWheel, runMousePitchWheel, Repaint::None},
    {CommandId::MouseModWheel, runMouseModWheel, Repaint::None},
    {CommandId::EditDrums, openDrumEditor, Repaint::View},
    {CommandId::SelectInput, selectInputDevice, Repaint::None},
    {CommandId::SelectOutput, selectOutputDevice, Repaint::None},
    {CommandId::SoundFont, chooseSoundFont, Repaint::None},
    // Help
    {CommandId::HelpIndex, runHelp, Repaint::None},
    {CommandId::About, runAbout, Repaint::None},
};

const CommandRow* findRow(CommandId id) {
  const auto row = std::find_if(std::begin(COMMAND_TABLE), std::end(COMMAND_TABLE),
                                [id](const CommandRow& r) { return r.id == id; });
  return row == std::end(COMMAND_TABLE) ? nullptr : row;
}

}  // namespace

bool hasCommandRow(CommandId id) {
  return findRow(id) != nullptr;
}

std::string aboutSongInfo(int32_t eventCount) {
  return "Total # of Commands: " + std::to_string(eventCount) + " Max " +
         std::to_string(ABOUT_MAX_COMMANDS);
}

void dispatchCommand(AppState& app, UserInterface& ui, CommandId id, int notification,
                     int32_t selectedIndex) {
  // A command never runs beside the player: a running recording is kept or discarded first.
  stopPlaybackNow(app);
  // A velocity drag whose button release never came ends here, as its own step.
  beginUndoStep(app);
  closeUndoStep(app);
  if (id == CommandId::ChannelPicker || id == CommandId::InstrumentPicker) {
    if (notification != PICKER_SELECTION_CHANGED) return;
    if (id == CommandId::ChannelPicker) {
      channelPicked(app, ui, selectedIndex);
    } else {
      instrumentPicked(app, ui, selectedIndex);
      closeUndoStep(app);
      refreshSongStatus(app, ui);
    }
    return;
  }
  const CommandRow* row = findRow(id);
  if (!row) return;
  row->run(app, ui);
  closeUndoStep(app);
  // Any command may have changed the song; rebuilding the note ends once more costs little.
  markSongChanged(app.view, app.store, app.timing);
  if (row->repaint == Repaint::View) ui.repaintView();
  refreshSongStatus(app, ui);
}

}  // namespace sonvel
