/*
 * Drives dispatchCommand through a fixture that pairs an AppState with a fake user interface. Each
 * test then checks what the run changed in the song, timing, selection and flags, and what the
 * fake recorded: repaints, dialogs, check marks and MIDI messages. The fake answers each dialog
 * from queues filled before the run, and an empty queue stands for Cancel. Parameterized suites
 * sweep the option flags and each command's repaint request. Free tests check that the menu tree,
 * the command rows and the script path names agree on the same 70 commands.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/MenuTable.h"
#include "app/UndoSteps.h"
#include "edit/Clipboard.h"
#include "edit/ValueDialog.h"
#include "midiio/KeyboardInstrument.h"
#include "midiio/VirtualKeys.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

// Stands in for the MIDI port: open always succeeds and each sent message is kept in order, so a
// test can compare exact packed words such as 0x2EC3.
class RecordingOutput : public MidiOutput {
 public:
  bool open() override { return true; }
  void send(uint32_t message) override { sent.push_back(message); }
  void close() override {}
  std::vector<uint32_t> sent;
};

// Each test gets a fresh AppState built from 256 and an untouched fake, so counters like
// viewRepaints start at zero.
class Dispatch : public ::testing::Test {
 protected:
  Dispatch() : app(256) {}

  // notification and selectedIndex only matter for the picker commands; -1 means nothing is
  // selected.
  void run(CommandId id, int notification = 0, int32_t selectedIndex = -1) {
    dispatchCommand(app, ui, id, notification, selectedIndex);
  }

  AppState app;
  test::FakeUserInterface ui;
};

// The option flags: each command toggles its flag, the check mark follows, and the dispatcher
// asks for no repaint except for Zoom.
struct FlagCase {
  CommandId id;
  // Reads the flag under test from the state, so one case table covers the atomic transport flags
  // and the plain view ints alike.
  int32_t (*flag)(AppState&);
  // The flag's value on a fresh AppState; Metronome is the only case that starts at 1.
  int32_t startValue;
  // View repaints the dispatcher asks for on each toggle: 1 for Zoom, 0 for every other flag.
  int viewRepaints;
};

class DispatchFlags : public Dispatch, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(DispatchFlags, ToggleTheFlagAndItsCheckMark) {
  const FlagCase& c = GetParam();
  EXPECT_EQ(c.flag(app), c.startValue);
  // Set playing first so the run can show that the dispatcher stops playback before acting.
  app.transport.playing = 1;
  run(c.id);
  EXPECT_EQ(app.transport.playing, 0) << "every command stops playback";
  EXPECT_EQ(c.flag(app), 1 - c.startValue);
  EXPECT_EQ(ui.menuChecks.at(c.id), c.flag(app) != 0);
  run(c.id);
  EXPECT_EQ(c.flag(app), c.startValue);
  EXPECT_EQ(ui.menuChecks.at(c.id), c.startValue != 0);
  // Two toggles were run, so Zoom's one repaint per run totals 2 and every other flag stays at 0.
  EXPECT_EQ(ui.viewRepaints, 2 * c.viewRepaints);
}

INSTANTIATE_TEST_SUITE_P(
    MenuFlags, DispatchFlags,
    ::testing::Values(FlagCase{CommandId::Metronome,
                               [](AppState& a) { return a.transport.metronomeOn.load(); }, 1, 0},
                      FlagCase{CommandId::AlignRecording,
                               [](AppState& a) { return a.transport.alignRecording.load(); }, 0, 0},
                      FlagCase{CommandId::EchoMidiIn,
                               [](AppState& a) { return a.transport.echoMidiIn.load(); }, 0, 0},
                      FlagCase{CommandId::Zoom, [](AppState& a) { return a.view.zoomed; }, 0, 1},
                      FlagCase{CommandId::MouseVolume,
                               [](AppState& a) { return a.view.mouseActionVolume; }, 0, 0},
                      FlagCase{CommandId::MousePitchWheel,
                               [](AppState& a) { return a.view.mouseActionPitchWheel; }, 0, 0},
                      FlagCase{CommandId::MouseModWheel,
                               [](AppState& a) { return a.view.mouseActionModWheel; }, 0, 0}));

// Volume is checked first and survives both wheel changes; checking Pitch Wheel clears Mod Wheel
// and its check mark, and checking Mod Wheel clears Pitch Wheel in turn.
TEST_F(Dispatch, PitchWheelAndModWheelExcludeEachOtherButNotVolume) {
  run(CommandId::MouseVolume);
  run(CommandId::MouseModWheel);
  run(CommandId::MousePitchWheel);
  EXPECT_EQ(app.view.mouseActionPitchWheel, 1);
  EXPECT_EQ(app.view.mouseActionModWheel, 0);
  EXPECT_EQ(app.view.mouseActionVolume, 1);
  EXPECT_FALSE(ui.menuChecks.at(CommandId::MouseModWheel));
  EXPECT_TRUE(ui.menuChecks.at(CommandId::MousePitchWheel));

  run(CommandId::MouseModWheel);
  EXPECT_EQ(app.view.mouseActionPitchWheel, 0);
  EXPECT_FALSE(ui.menuChecks.at(CommandId::MousePitchWheel));

  run(CommandId::MouseModWheel);  // unchecking leaves both clear
  EXPECT_EQ(app.view.mouseActionPitchWheel, 0);
  EXPECT_EQ(app.view.mouseActionModWheel, 0);
}

// Each field is first set away from its default, so each assertion tells whether New reset it
// (song, lyrics, track names, timing, drum bank) or kept it (selection, programs, view).
TEST_F(Dispatch, NewEmptiesTheSongKeepsChannelProgramsAndSelectionAndStartsAFreshHistory) {
  test::fill(app.store.songEvents, "0:90 3C 40, 100:80 3C 00");
  app.store.lyricList.append(0)->setText("la");
  app.store.trackName(2).setText("Bass");
  app.timing = {50, 400, 3, 24};
  app.drumBank.drumPatterns[4].grid[0][3] = 90;
  std::snprintf(app.drumBank.songPattern, sizeof app.drumBank.songPattern, "0011");
  app.selection = {100, 900, 70, 140, 3};
  app.channelPrograms[3] = 46;
  app.view.zoomed = 1;
  app.view.scrollStep = 64;

  // The song holds events, so New asks about unsaved changes; Discard lets it go on without
  // saving.
  ui.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
  run(CommandId::New);

  EXPECT_EQ(app.store.songEvents.count, 0);
  EXPECT_TRUE(app.store.lyricList.empty());
  // Track names reset to a one-based label, so index 2 reads channel 3.
  EXPECT_EQ(app.store.trackName(2).textView(), "channel 3");
  // The default timing: 100 ms per step, 8 steps per beat giving 800 ms, 4 beats and 32 steps per
  // measure.
  EXPECT_EQ(app.timing.msPerStep, 100);
  EXPECT_EQ(app.timing.msPerBeat, 800);
  EXPECT_EQ(app.timing.beatsPerMeasure, 4);
  EXPECT_EQ(app.timing.stepsPerMeasure, 32);
  // The patterns are emptied and retimed to the default timing, as the constructor leaves them.
  EXPECT_EQ(app.drumBank.drumPatterns[4].grid[0][3], 0);
  EXPECT_EQ(app.drumBank.drumPatterns[4].stepCount, 32);
  EXPECT_EQ(app.drumBank.drumPatterns[4].stepTime, 100);
  EXPECT_STREQ(app.drumBank.songPattern, "");

  EXPECT_EQ(app.selection.selectionStart, 100);
  EXPECT_EQ(app.selection.selectionEnd, 900);
  EXPECT_EQ(app.selection.selectionLeft, 70);
  EXPECT_EQ(app.selection.selectionRight, 140);
  EXPECT_EQ(app.selection.currentChannel, 3);
  EXPECT_EQ(app.channelPrograms[3], 46);
  EXPECT_EQ(app.view.zoomed, 1);
  EXPECT_EQ(app.view.scrollStep, 64);
  EXPECT_FALSE(app.store.history.canUndo());
  EXPECT_EQ(ui.channelPickerRefreshes, 1);
  EXPECT_EQ(ui.viewRepaints, 1);
}

// The view keeps its place across New and Open unless it lies beyond the new song's range.
TEST_F(Dispatch, NewKeepsTheScrollPositionOnlyWithinTheNewRange) {
  // A song ending near 900000 ms allows both values before New; 5000 lies beyond the empty song's
  // range and is replaced by MIN_SCROLL_MAX, while 4000 lies within it and stays.
  for (const auto& [before, after] : {std::pair{5000, MIN_SCROLL_MAX}, std::pair{4000, 4000}}) {
    test::fill(app.store.songEvents, "0:90 3C 40, 900000:80 3C 00");
    app.view.scrollStep = before;
    ui.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
    run(CommandId::New);
    EXPECT_EQ(app.view.scrollStep, after) << before;
  }
}

// About receives the event count, 3 here; the maximum in its text is a fixed figure, the same for
// 0 and 3 events.
TEST_F(Dispatch, AboutHelpAndExitReachTheWindowWithoutRepaint) {
  test::fill(app.store.songEvents, "0:90 3C 40, 100:80 3C 00, 200:B0 07 64");
  run(CommandId::About);
  run(CommandId::HelpIndex);
  run(CommandId::Exit);
  EXPECT_EQ(ui.aboutBoxes, 1);
  EXPECT_EQ(ui.lastAboutCount, 3);
  EXPECT_EQ(ui.helpRequests, 1);
  EXPECT_EQ(ui.closeRequests, 1);
  EXPECT_EQ(ui.viewRepaints, 0);
  EXPECT_EQ(aboutSongInfo(0), "Total # of Commands: 0 Max 524288");
  EXPECT_EQ(aboutSongInfo(3), "Total # of Commands: 3 Max 524288");
}

TEST_F(Dispatch, IdsWithoutARowOnlyStopPlayback) {
  test::fill(app.store.songEvents, "0:90 3C 40");
  // CommandId{12345} stands for any id outside the command table.
  for (CommandId id : {CommandId::PatchChange, CommandId::MeasureScrollbar, CommandId{12345}}) {
    app.transport.playing = 1;
    EXPECT_FALSE(hasCommandRow(id));
    run(id);
    EXPECT_EQ(app.transport.playing, 0);
  }
  EXPECT_EQ(test::dump(app.store.songEvents), "0:90 3C 40");
  // Song and display are untouched: stopping playback is all these ids do.
  EXPECT_EQ(ui.viewRepaints + ui.windowRepaints, 0);
}

// The step time is halved from 100 to 50 ms, so the event at 1001 ms lands at 501 and msPerBeat
// drops from 800 to 400, still 8 steps per beat.
TEST_F(Dispatch, TempoOkRescalesTheSongSetsThePatternsAndRepaintsTheWindow) {
  test::fill(app.store.songEvents, "0:90 3C 40, 1001:80 3C 00");
  ui.valueAnswers.push_back(50);
  run(CommandId::Tempo);
  EXPECT_EQ(test::dump(app.store.songEvents), "0:90 3C 40, 501:80 3C 00");
  EXPECT_EQ(app.timing.msPerStep, 50);
  EXPECT_EQ(app.timing.msPerBeat, 400);
  for (const DrumPattern& pattern : app.drumBank.drumPatterns) EXPECT_EQ(pattern.stepTime, 50);
  // OK on Tempo repaints the whole window rather than the view.
  EXPECT_EQ(ui.windowRepaints, 1);
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(Dispatch, ValueDialogCancelChangesNothing) {
  test::fill(app.store.songEvents, "0:90 3C 40, 1001:80 3C 00");
  // Clear the history so canUndo below shows that Cancel recorded no undo step.
  startFreshHistory(app);
  for (CommandId id : {CommandId::Tempo, CommandId::BeatsPerMeasure})
    run(id);  // no answers queued: Cancel
  EXPECT_EQ(test::dump(app.store.songEvents), "0:90 3C 40, 1001:80 3C 00");
  EXPECT_FALSE(app.store.history.canUndo());
  EXPECT_EQ(app.timing.msPerStep, 100);
  EXPECT_EQ(app.timing.stepsPerMeasure, 32);
  EXPECT_EQ(app.drumBank.drumPatterns[0].stepTime, 100);
  EXPECT_EQ(ui.windowRepaints + ui.viewRepaints, 0);
}

// 3 beats of 8 steps give 24 steps per measure.
TEST_F(Dispatch, BeatsOpensAtTheSongsValueAndThreeMakesTwentyFourSteps) {
  ui.valueAnswers.push_back(3);
  run(CommandId::BeatsPerMeasure);
  EXPECT_EQ(app.timing.beatsPerMeasure, 3);
  EXPECT_EQ(app.timing.stepsPerMeasure, 24);
  EXPECT_EQ(ui.windowRepaints, 1);
}

TEST_F(Dispatch, ChannelPickerSwitchesChannelAndResendsItsProgramToTheKeyboardInstrument) {
  RecordingOutput output;
  app.engine.output = &output;
  app.engine.outputOpen = true;
  // The program is resent only when the computer keyboard is the input, so choose it here.
  app.transport.inputDevice = PC_KEYBOARD_INPUT;
  app.channelPrograms[3] = 46;
  app.transport.playing = 1;

  run(CommandId::ChannelPicker, PICKER_SELECTION_CHANGED, 3);

  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(app.selection.currentChannel, 3);
  // A program change with the status in the low byte: C3 for channel 3, then program 46 as 0x2E.
  EXPECT_EQ(output.sent, std::vector<uint32_t>{0x2EC3});
  EXPECT_EQ(ui.instrumentPickerRefreshes, 1);
  EXPECT_EQ(ui.focusRequests, 1);
  EXPECT_EQ(ui.windowRepaints, 1);
}

TEST_F(Dispatch, ChannelPickerIgnoresOtherNotificationsAndNoSelection) {
  run(CommandId::ChannelPicker, 3, 4);  // the list opened: not a selection change
  run(CommandId::ChannelPicker, PICKER_SELECTION_CHANGED, -1);
  // 9 is the channel a fresh AppState starts on, so neither run switched it.
  EXPECT_EQ(app.selection.currentChannel, 9);
  EXPECT_EQ(ui.windowRepaints + ui.focusRequests + ui.instrumentPickerRefreshes, 0);
}

TEST_F(Dispatch, InstrumentPickerStoresTheProgramAndSendsItOnlyForTheComputerKeyboard) {
  RecordingOutput output;
  app.engine.output = &output;
  app.engine.outputOpen = true;
  app.transport.inputDevice = 0;  // a MIDI input port

  // Program 46 is stored for the current channel 9, but with a MIDI port as input nothing is sent.
  run(CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED, 46);
  EXPECT_EQ(app.channelPrograms[9], 46);
  EXPECT_TRUE(output.sent.empty());

  app.transport.inputDevice = PC_KEYBOARD_INPUT;
  // -1 keeps the stored 46 and, with the computer keyboard now the input, sends it as C9 with
  // 0x2E.
  run(CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED,
      -1);  // no selection: keeps and resends
  EXPECT_EQ(app.channelPrograms[9], 46);
  EXPECT_EQ(output.sent, std::vector<uint32_t>{0x2EC9});
  // Both runs hand focus back, whatever the input device.
  EXPECT_EQ(ui.focusRequests, 2);
  EXPECT_EQ(ui.viewRepaints + ui.windowRepaints, 0);
}

// The dispatcher's repaint request per command, with every dialog cancelled and no devices:
// Copy, Save as, Randomize, Detune and the commands whose dialog OK repaints the window ask
// for nothing; Paste Special, Slide and Volume Pattern ask after their dialog whatever its
// outcome.
struct RepaintCase {
  CommandId id;
  // The view repaints one run of id must request, 0 or 1.
  int viewRepaints;
};

class DispatchRepaint : public Dispatch, public ::testing::WithParamInterface<RepaintCase> {};

// Every command in the table stops playback, dialog or not.
TEST_P(DispatchRepaint, RequestsTheRepaintOfItsRow) {
  app.transport.playing = 1;
  run(GetParam().id);
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(ui.viewRepaints, GetParam().viewRepaints);
  // All dialogs are cancelled, so no OK path repaints the window.
  EXPECT_EQ(ui.windowRepaints, 0);
}

INSTANTIATE_TEST_SUITE_P(
    CommandTable, DispatchRepaint,
    ::testing::Values(
        RepaintCase{CommandId::New, 1}, RepaintCase{CommandId::Open, 1},
        RepaintCase{CommandId::SaveAs, 0}, RepaintCase{CommandId::Exit, 0},
        RepaintCase{CommandId::Undo, 1}, RepaintCase{CommandId::Redo, 1},
        RepaintCase{CommandId::Cut, 1}, RepaintCase{CommandId::Copy, 0},
        RepaintCase{CommandId::Paste, 1}, RepaintCase{CommandId::PasteTranspose, 1},
        RepaintCase{CommandId::PasteVolume, 1}, RepaintCase{CommandId::PasteRepeating, 1},
        RepaintCase{CommandId::Sustain, 1}, RepaintCase{CommandId::Portamento, 1},
        RepaintCase{CommandId::Sostenuto, 1}, RepaintCase{CommandId::SoftPedal, 1},
        RepaintCase{CommandId::Legato, 1}, RepaintCase{CommandId::Modulation, 0},
        RepaintCase{CommandId::Pan, 0}, RepaintCase{CommandId::FadeOut, 1},
        RepaintCase{CommandId::FadeIn, 1}, RepaintCase{CommandId::Trill, 1},
        RepaintCase{CommandId::Slide, 1}, RepaintCase{CommandId::StepNotes, 1},
        RepaintCase{CommandId::InsertMeasure, 1}, RepaintCase{CommandId::DeleteControlChanges, 1},
        RepaintCase{CommandId::DeletePatchChanges, 1}, RepaintCase{CommandId::DeletePitchWheel, 1},
        RepaintCase{CommandId::DeletePressure, 1}, RepaintCase{CommandId::DeleteWholeChannel, 1},
        RepaintCase{CommandId::DeleteMeasure, 1}, RepaintCase{CommandId::AlignToBeat, 1},
        RepaintCase{CommandId::ModifyTranspose, 0}, RepaintCase{CommandId::ModifyVolume, 0},
        RepaintCase{CommandId::VolumePattern, 1}, RepaintCase{CommandId::Randomize, 0},
        RepaintCase{CommandId::Detune, 0}, RepaintCase{CommandId::TrackName, 0},
        RepaintCase{CommandId::Lyric, 0}, RepaintCase{CommandId::SelectAll, 1},
        RepaintCase{CommandId::Play, 0}, RepaintCase{CommandId::Record, 0},
        RepaintCase{CommandId::Stop, 0}, RepaintCase{CommandId::Tempo, 0},
        RepaintCase{CommandId::BeatsPerMeasure, 0}, RepaintCase{CommandId::EditDrums, 1},
        RepaintCase{CommandId::HelpIndex, 0}, RepaintCase{CommandId::About, 0}));

// Every item the window can choose reaches a row; the inactive Patch Change has none.
TEST(CommandTable, CoversEveryActiveMenuItem) {
  // Walks the menu tree depth first with a stack of item spans, pushing each submenu's children
  // and counting only command items.
  std::vector<std::span<const MenuItem>> pending{mainMenu()};
  int commands = 0;
  while (!pending.empty()) {
    const std::span<const MenuItem> items = pending.back();
    pending.pop_back();
    for (const MenuItem& item : items) {
      if (item.kind == MenuItemKind::Submenu) pending.push_back(item.children);
      if (item.kind != MenuItemKind::Command) continue;
      ++commands;
      // An enabled item must have a row and a disabled one must not.
      EXPECT_EQ(hasCommandRow(item.id), item.enabled) << item.text;
    }
  }
  // 70 command items, the same count as the script names below.
  EXPECT_EQ(commands, 70);
  ASSERT_NE(findMenuItem(CommandId::PatchChange), nullptr);
  EXPECT_FALSE(findMenuItem(CommandId::PatchChange)->enabled);
  EXPECT_TRUE(findMenuItem(CommandId::Metronome)->checkedAtStart);
}

// Scripts name a command by its menu path; every command item gets one name of its own, and the
// name leads back to it.
TEST(CommandNames, EveryMenuCommandHasOneUniquePathName) {
  // One path name per menu command, made of the menu words in lowercase, hyphenated and joined by
  // slashes.
  const std::vector<CommandName> names = commandNames();
  EXPECT_EQ(names.size(), 70u);
  std::set<std::string> seen;
  for (const CommandName& entry : names) {
    EXPECT_TRUE(seen.insert(entry.name).second) << "two commands named " << entry.name;
    // Names use only lowercase letters, digits, hyphens and slashes.
    EXPECT_EQ(entry.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-/"),
              std::string::npos)
        << entry.name;
    // Each name must lead back to its own command.
    EXPECT_EQ(findCommandByName(entry.name), entry.id) << entry.name;
  }
  const std::pair<const char*, CommandId> examples[] = {
      {"file/save-as", CommandId::SaveAs},
      {"edit/paste-special/transpose", CommandId::PasteTranspose},
      {"edit/modify/transpose", CommandId::ModifyTranspose},
      {"edit/insert/32nd-notes", CommandId::StepNotes},
      {"edit/insert/control-change/soft-pedal", CommandId::SoftPedal},
      {"midi/align-recording-to-beat", CommandId::AlignRecording},
      {"midi/mouse-action/mod-wheel", CommandId::MouseModWheel},
  };
  for (const auto& [name, id] : examples) EXPECT_EQ(findCommandByName(name), id) << name;
  // The empty string, a bare submenu path, wrong case and a trailing slash all fail to match.
  for (const char* notAName : {"", "edit", "edit/paste-special", "Edit/Undo", "edit/undo/"}) {
    EXPECT_EQ(findCommandByName(notAName), std::nullopt) << notAName;
  }
}

// The value dialogs of the editing commands hand their OK action the position, mapped as the
// kind says, and repaint the window on OK.
TEST_F(Dispatch, PasteTransposeTakesThePositionMinus24) {
  // The clipboard starts at 0, so pasting at selectionStart 1000 puts the notes at 1000 and 1100.
  test::fill(app.store.clipboard, "0:90 3C 40, 100:80 3C 00");
  app.selection.selectionStart = 1000;
  // 26 - 24 = +2 semitones: 3C becomes 3E, and the notes go to the current channel 9 as 99 and 89.
  ui.valueAnswers.push_back(26);
  run(CommandId::PasteTranspose);
  EXPECT_EQ(ui.valueDialogs.size(), 1u);
  EXPECT_EQ(test::dump(app.store.songEvents), "1000:99 3E 40, 1100:89 3E 00");
  EXPECT_EQ(ui.windowRepaints, 1);
  // Paste Transpose requests its view repaint after the dialog, besides the window repaint of its
  // OK.
  EXPECT_EQ(ui.viewRepaints, 1);
}

TEST_F(Dispatch, SlideCountsGridSteps) {
  // 0 to 8000 ms across the whole pitch axis on channel 0, the last field.
  app.selection = {0, 8000, 0, PITCH_AXIS_WIDTH, 0};
  test::fill(app.store.songEvents, "0:90 3C 40, 1000:80 3C 00, 4000:90 3E 40, 5000:80 3E 00");
  selectInRectangle(app.store, app.selection);
  ui.valueAnswers.push_back(8);  // 8 steps of 100 ms
  run(CommandId::Slide);
  // The slide starts 8 × 100 = 800 ms before the second note at 4000, one pitch-wheel event per
  // step from 3200 to 3900, and resets the wheel at 4000 as that note starts.
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3C 40, 1000:80 3C 00, 3200:E0 00 40, 3300:E0 00 41, 3400:E0 00 42, "
            "3500:E0 00 43, 3600:E0 00 44, 3700:E0 00 45, 3800:E0 00 46, 3900:E0 00 47, "
            "4000:E0 00 40, 4000:90 3E 40, 5000:80 3E 00");
}

TEST_F(Dispatch, ModifyTransposeMovesTheSelectedNotesByThePositionMinus24) {
  app.selection = {0, 3200, 0, PITCH_AXIS_WIDTH, 0};
  std::snprintf(app.drumBank.songPattern, sizeof app.drumBank.songPattern, "0");
  test::fill(app.store.songEvents, "0:90 3C 40, 100:80 3C 00, 3200:90 3C 40, 3300:80 3C 00");
  selectInRectangle(app.store, app.selection);  // the first note
  // 23 - 24 = -1: the selected 3C drops to 3B and the unselected note at 3200 stays.
  ui.valueAnswers.push_back(23);
  run(CommandId::ModifyTranspose);
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3B 40, 100:80 3B 00, 3200:90 3C 40, 3300:80 3C 00");
  EXPECT_EQ(ui.windowRepaints, 1);
  // Modify Transpose repaints only the window on OK.
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(Dispatch, VolumePatternWritesTheDraggedSliderOnOkOnly) {
  app.selection = {0, 3200, 0, PITCH_AXIS_WIDTH, 0};
  test::fill(app.store.songEvents, "500:90 3C 40, 550:80 3C 00");
  // One slider per step, all at 1 except step 5, which holds the note at 500 ms with 100 ms steps.
  std::array<uint8_t, 32> pattern;
  pattern.fill(1);
  pattern[5] = 100;

  run(CommandId::VolumePattern);  // cancelled
  EXPECT_EQ(test::dump(app.store.songEvents), "500:90 3C 40, 550:80 3C 00");
  EXPECT_EQ(app.shell.stepPattern[5], 0x40) << "the sliders open at the song's velocities";

  ui.stepPatternAnswers.push_back(pattern);
  run(CommandId::VolumePattern);
  // Step 5's 100 becomes velocity 64 hex on the note-on; the note-off keeps 00.
  EXPECT_EQ(test::dump(app.store.songEvents), "500:90 3C 64, 550:80 3C 00");
  // One view repaint per run, cancelled or not.
  EXPECT_EQ(ui.viewRepaints, 2);
}

TEST_F(Dispatch, DeletePatchChangesRemovesControlAndProgramChangesOfTheRange) {
  // 0 to 1000 ms on channel 0, the selection's last field.
  app.selection = {0, 1000, 0, PITCH_AXIS_WIDTH, 0};
  test::fill(app.store.songEvents,
             "0:B0 07 64, 10:C0 2E 00, 15:90 3C 40, 20:C1 05 00, 2000:C0 01 00, 2000:B0 07 64");
  run(CommandId::DeletePatchChanges);
  // Kept: the channel-1 program change at 20 and both events at 2000, outside the range.
  EXPECT_EQ(test::dump(app.store.songEvents),
            "15:90 3C 40, 20:C1 05 00, 2000:C0 01 00, 2000:B0 07 64");
  test::fill(app.store.songEvents, "0:B0 07 64, 10:C0 2E 00");
  run(CommandId::DeleteControlChanges);
  // Delete Control Changes removes the B0 but keeps the program change.
  EXPECT_EQ(test::dump(app.store.songEvents), "10:C0 2E 00");
}

TEST(DispatchFull, ARefusedEditShowsTheSongFullMessageAndChangesNothing) {
  // Pasting two events beside the three already in a store built from 4 is refused.
  AppState app(4);
  test::FakeUserInterface ui;
  app.selection = {0, 100, 0, PITCH_AXIS_WIDTH, 0};
  test::fill(app.store.songEvents, "0:90 3C 40, 50:80 3C 00, 60:B0 07 64");
  test::fill(app.store.clipboard, "0:90 3E 40, 10:80 3E 00");
  dispatchCommand(app, ui, CommandId::Paste, 0);
  EXPECT_EQ(test::dump(app.store.songEvents), "0:90 3C 40, 50:80 3C 00, 60:B0 07 64");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, songFullMessage(app.store).text);
  // The caption is fixed; the text comes from songFullMessage for this store.
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");
}

// The text dialog swallows the key-ups of the keys that may have opened it, so Lyric lets them
// go first; it opens the first lyric at or after the selection start, or nothing.
TEST_F(Dispatch, LyricReleasesTheLyricKeysAndOpensTheFirstLyricFromTheCursor) {
  // Control, Home and Delete are released by Lyric; A is not among them and stays down.
  for (int key : {VK_CONTROL, VK_HOME, VK_DELETE, VK_A}) app.transport.keyDown[key] = 1;
  app.store.lyricList.append(100)->setText("one");
  app.store.lyricList.append(900)->setText("two");
  app.selection.selectionStart = 500;
  ui.textAnswers.push_back("zwei");

  run(CommandId::Lyric);

  EXPECT_EQ(app.transport.keyDown[VK_CONTROL], 0);
  EXPECT_EQ(app.transport.keyDown[VK_HOME], 0);
  EXPECT_EQ(app.transport.keyDown[VK_DELETE], 0);
  EXPECT_EQ(app.transport.keyDown[VK_A], 1);
  // selectionStart 500 skips the lyric at 100, so the dialog opens on the one at 900.
  EXPECT_EQ(ui.textDialogInitialTexts, std::vector<std::string>{"two"});
  // The answer replaces that lyric's text; it is the last one in the list.
  EXPECT_EQ(app.store.lyricList.tail()->textView(), "zwei");

  app.selection.selectionStart = 1000;  // no lyric from here on: no dialog
  run(CommandId::Lyric);
  EXPECT_EQ(ui.textDialogTitles.size(), 1u);
}

}  // namespace
}  // namespace sonvel
