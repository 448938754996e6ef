/*
 * Tests DrumEditSession, which edits app.drumBank through a chosen pattern and instrument, and
 * openDrumEditor, which runs a session as the body of the fake dialog. Step drags, clipboard
 * actions and rhythm fills each need their selections. The clip mode, the clipboard and the
 * choices persist in app.drumEditor between openings. Save writes the bank as sizeof(DrumBank)
 * bytes, and Load brings its patterns and song pattern back. OK and Audition render the typed song
 * pattern onto the drum channel 9 of the song or into the play buffer, with fakes standing in for
 * the port, clock and tick driver.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "app/AppState.h"
#include "app/DrumEditor.h"
#include "app/TransportCommands.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

constexpr int PATTERN_A = 10;   // the pattern character 'A'
constexpr int BASS_DRUM_2 = 9;  // instrument 9 plays note 36

class DrumEditorTest : public ::testing::Test {
 protected:
  DrumEditorTest() : app(1024) {}

  DrumPattern& pattern(int n) { return app.drumBank.drumPatterns[n]; }
  // Pattern n's steps of one instrument as a string of velocities, e.g. "100 0 0 ...".
  std::string column(int n, int instrument) {
    std::string out;
    for (int s = 0; s < DRUM_STEPS; ++s) {
      // Steps joined by single spaces, none before the first.
      out += (s ? " " : "") + std::to_string(pattern(n).grid[s][instrument]);
    }
    return out;
  }

  AppState app;
  test::FakeUserInterface ui;
};

TEST_F(DrumEditorTest, DraggingAStepSliderStoresItsVelocityOnlyWithBothSelections) {
  DrumEditSession session(app, ui);
  // dragStep returns the velocity it stored, or nullopt when it stored nothing.
  EXPECT_EQ(session.dragStep(5, 127), std::nullopt) << "no pattern and no instrument chosen";
  session.choosePattern(PATTERN_A);
  EXPECT_EQ(session.dragStep(5, 127), std::nullopt) << "no instrument chosen";
  // Both columns are all zeros, so the refused drags wrote nothing.
  EXPECT_EQ(column(PATTERN_A, BASS_DRUM_2), column(0, 0));

  session.chooseInstrument(BASS_DRUM_2);
  EXPECT_EQ(session.dragStep(5, 127), 127);
  EXPECT_EQ(pattern(PATTERN_A).grid[5][BASS_DRUM_2], 127);
  EXPECT_EQ(session.dragStep(5, 0), 0) << "the thumb back at the top removes the hit";
  EXPECT_EQ(pattern(PATTERN_A).grid[5][BASS_DRUM_2], 0);
  // 400 is clamped to 127, the top of the MIDI velocity range.
  EXPECT_EQ(session.dragStep(6, 400), 127) << "positions beyond the range are limited";
  EXPECT_EQ(session.dragStep(32, 50), std::nullopt) << "there is no step 32";
}

TEST_F(DrumEditorTest, RefreshShowsTheSelectedPatternAndInstrument) {
  pattern(3).grid[0][7] = 90;
  pattern(3).grid[31][7] = 1;
  pattern(3).stepTime = 120;
  pattern(3).stepCount = 24;
  DrumEditSession session(app, ui);
  // With no pattern chosen there is no timing to show, so stepTime and the ms-per-beat text are
  // empty.
  EXPECT_FALSE(session.refreshDrumSliders().stepTime);
  EXPECT_FALSE(session.msPerBeatText());

  session.choosePattern(3);
  DrumSliderValues values = session.refreshDrumSliders();
  EXPECT_FALSE(values.steps) << "no instrument chosen: the step sliders keep what they show";
  EXPECT_EQ(values.stepTime, 120);
  EXPECT_EQ(values.stepCount, 24);
  // 960 is eight steps of 120 ms.
  EXPECT_EQ(session.msPerBeatText(), "ms per beat 960");

  session.chooseInstrument(7);
  values = session.refreshDrumSliders();
  ASSERT_TRUE(values.steps);
  EXPECT_EQ((*values.steps)[0], 90);
  EXPECT_EQ((*values.steps)[1], 0);
  EXPECT_EQ((*values.steps)[31], 1);
}

TEST_F(DrumEditorTest, InstrumentCopyThenPatternPastePastesTheWholeClipboardGrid) {
  // Steps of instruments 0 and 40 go into the clipboard with pattern 1.
  pattern(1).grid[2][0] = 11;
  pattern(1).grid[2][40] = 44;  // left in the clipboard by the pattern copy
  pattern(1).stepTime = 150;
  pattern(1).stepCount = 24;
  pattern(2).grid[4][BASS_DRUM_2] = 99;
  DrumEditSession session(app, ui);
  EXPECT_EQ(session.clipModeText(), "Instrument");
  session.toggleClipMode();
  EXPECT_EQ(session.clipModeText(), "Pattern");
  session.choosePattern(1);
  // Pattern mode copies the whole pattern into the clipboard, step time and step count included.
  session.copy();

  session.toggleClipMode();
  session.choosePattern(2);
  session.chooseInstrument(BASS_DRUM_2);
  session.copy();  // the instrument's steps go into the clipboard's instrument-0 column

  session.toggleClipMode();
  session.choosePattern(5);
  session.paste();
  // Pattern mode pastes the whole clipboard: 99 from the instrument copy, 44 from the pattern
  // copy, and pattern 1's 150 ms and 24 steps.
  EXPECT_EQ(pattern(5).grid[4][0], 99);
  EXPECT_EQ(pattern(5).grid[2][0], 0) << "the instrument copy replaced the whole column";
  EXPECT_EQ(pattern(5).grid[2][40], 44);
  // Pattern 2's bass drum went to clipboard column 0, not to its own column.
  EXPECT_EQ(pattern(5).grid[4][BASS_DRUM_2], 0);
  EXPECT_EQ(pattern(5).stepTime, 150);
  EXPECT_EQ(pattern(5).stepCount, 24);

  session.toggleClipMode();  // instrument mode pastes column 0 into the chosen instrument
  session.chooseInstrument(20);
  session.paste();
  EXPECT_EQ(column(5, 20), column(2, BASS_DRUM_2));
}

TEST_F(DrumEditorTest, CutClearsTheSourceInEachMode) {
  pattern(4).grid[0][3] = 50;
  pattern(4).grid[8][6] = 60;
  pattern(4).stepReserve[0] = 7;
  pattern(4).stepTime = 77;
  pattern(4).stepCount = 24;
  // A pattern cut retimes the emptied pattern from the song: 90 ms here, and the default 32 steps.
  app.timing.msPerStep = 90;
  DrumEditSession session(app, ui);
  session.choosePattern(4);
  session.chooseInstrument(3);
  // Instrument mode moves instrument 3's column into clipboard column 0 and zeroes it in the
  // pattern.
  session.cut();
  EXPECT_EQ(pattern(4).grid[0][3], 0);
  EXPECT_EQ(pattern(4).grid[8][6], 60) << "instrument mode leaves the other instruments";
  EXPECT_EQ(app.drumEditor.patternClipboard.grid[0][0], 50);

  session.toggleClipMode();
  // Pattern mode moves the whole pattern into the clipboard, then resets the pattern.
  session.cut();
  DrumPattern cleared{};
  cleared.stepCount = 32;
  cleared.stepTime = 90;
  cleared.stepReserve[0] = 7;  // never copied or cleared by the clipboard
  // Byte for byte, the pattern now equals an empty grid at the song's timing with its reserve
  // untouched.
  EXPECT_EQ(std::memcmp(&pattern(4), &cleared, sizeof cleared), 0);
  EXPECT_EQ(app.drumEditor.patternClipboard.grid[8][6], 60);
  EXPECT_EQ(app.drumEditor.patternClipboard.stepTime, 77);
  EXPECT_EQ(app.drumEditor.patternClipboard.stepReserve[0], 0);
}

TEST_F(DrumEditorTest, ClipboardActionsNeedTheirSelections) {
  pattern(0).grid[0][0] = 33;
  app.drumEditor.patternClipboard.grid[1][0] = 22;
  const DrumBank before = app.drumBank;
  const DrumPattern clipBefore = app.drumEditor.patternClipboard;
  DrumEditSession session(app, ui);
  // Nothing chosen: every action is refused in either mode.
  for (bool instrumentMode : {true, false}) {
    app.drumEditor.instrumentClipMode = instrumentMode;
    session.cut();
    session.copy();
    session.paste();
  }
  session.choosePattern(0);  // a pattern but no instrument: instrument mode still does nothing
  app.drumEditor.instrumentClipMode = true;
  session.cut();
  session.paste();
  session.fillRhythm(DrumRhythm::Standard);
  // Comparing the bank and the clipboard byte for byte proves that no action wrote anything.
  EXPECT_EQ(std::memcmp(&app.drumBank, &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&app.drumEditor.patternClipboard, &clipBefore, sizeof clipBefore), 0);
}

TEST_F(DrumEditorTest, RhythmButtonsFillTheInstrumentOverTheSongMeasure) {
  struct Case {
    DrumRhythm rhythm;
    int stepsPerMeasure;
    std::vector<int> hits;
  };
  // Hits fall only within the song's stepsPerMeasure, so the 24-step duplets stop at 20 although
  // steps up to 31 exist.
  const Case cases[] = {
      {DrumRhythm::Standard, 32, {0, 8, 16, 24}},
      {DrumRhythm::Duplets, 24, {0, 4, 8, 12, 16, 20}},
      {DrumRhythm::Triplets, 24, {0, 3, 5, 8, 11, 13, 16, 19, 21}},
      {DrumRhythm::Quadruplet, 32, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
  };
  for (const Case& c : cases) {
    app.timing.stepsPerMeasure = c.stepsPerMeasure;
    std::memset(pattern(0).grid, 0, sizeof pattern(0).grid);
    pattern(0).grid[1][5] = 70;  // an off-beat hit: replaced, its velocity kept
    pattern(0).grid[1][6] = 20;  // another instrument: untouched
    DrumEditSession session(app, ui);
    session.choosePattern(0);
    session.chooseInstrument(5);
    session.fillRhythm(c.rhythm);
    std::vector<int> hits;
    for (int s = 0; s < DRUM_STEPS; ++s) {
      if (pattern(0).grid[s][5]) {
        hits.push_back(s);
        // Each hit takes the velocity the instrument already had.
        EXPECT_EQ(pattern(0).grid[s][5], 70);
      }
    }
    EXPECT_EQ(hits, c.hits) << static_cast<int>(c.rhythm);
    EXPECT_EQ(pattern(0).grid[1][6], 20);
  }
  // Pattern 1's instrument 0 has no hit, so the fill finds no velocity to take over.
  app.timing.stepsPerMeasure = 32;
  DrumEditSession session(app, ui);
  session.choosePattern(1);
  session.chooseInstrument(0);
  session.fillRhythm(DrumRhythm::Standard);
  EXPECT_EQ(pattern(1).grid[8][0], DRUM_FILL_VELOCITY) << "an empty instrument gets the default";
}

TEST_F(DrumEditorTest, ClearAllEmptiesTheBankButNotTheTextBox) {
  // The stored pattern and the text box are set apart so the test shows that clearAll resets only
  // the stored one.
  std::strcpy(app.drumBank.songPattern, "0A");
  pattern(31).grid[31][60] = 5;
  pattern(31).stepTime = 10;
  app.timing.msPerStep = 80;
  DrumEditSession session(app, ui);
  session.setSongPatternText("0A1");
  session.clearAll();
  EXPECT_STREQ(app.drumBank.songPattern, "");
  EXPECT_EQ(pattern(31).grid[31][60], 0);
  // Cleared patterns take the song's 80 ms step time.
  EXPECT_EQ(pattern(31).stepTime, 80);
  EXPECT_EQ(std::string(app.drumBank.versionTag, 4), "1.00");
  EXPECT_EQ(session.songPatternText(), "0A1");
}

TEST_F(DrumEditorTest, OpeningSwitchesToTheDrumChannelAndKeepsTheStateBetweenOpenings) {
  // The selection is on channel 3, so opening must switch to drum channel 9.
  app.selection = {0, 1000, 0, PITCH_AXIS_WIDTH, 3};
  test::fill(app.store.songEvents, "0:93 3C 40, 10:99 24 40, 100:83 3C 00");
  app.store.selectedNotes = {0};
  std::strcpy(app.drumBank.songPattern, "01");
  // The fake runs this action as the dialog's body, and its effects must outlast the dialog.
  ui.drumEditAction = [](DrumEditSession& session) {
    EXPECT_EQ(session.songPatternText(), "01");
    session.choosePattern(PATTERN_A);
    session.chooseInstrument(BASS_DRUM_2);
    // Switch to pattern mode, so copy takes the whole pattern, including the step dragged next.
    session.toggleClipMode();
    session.dragStep(5, 127);
    session.copy();
  };
  openDrumEditor(app, ui);
  EXPECT_EQ(app.selection.currentChannel, 9);
  EXPECT_EQ(ui.channelPickerRefreshes, 1);
  // Event 1 at 10 ms is the only channel-9 note, and it replaces the channel-3 selection.
  EXPECT_EQ(app.store.selectedNotes, std::vector<int32_t>{1}) << "the drum channel's notes";

  ui.drumEditAction = [](DrumEditSession& session) {
    EXPECT_EQ(session.state().selectedPattern, PATTERN_A);
    EXPECT_EQ(session.state().selectedInstrument, BASS_DRUM_2);
    EXPECT_EQ(session.clipModeText(), "Pattern");
    EXPECT_EQ(session.state().patternClipboard.grid[5][BASS_DRUM_2], 127);
    ASSERT_TRUE(session.refreshDrumSliders().steps);
    EXPECT_EQ((*session.refreshDrumSliders().steps)[5], 127);
  };
  openDrumEditor(app, ui);
  EXPECT_EQ(ui.drumEditDialogs, 2);
  EXPECT_EQ(ui.channelPickerRefreshes, 1) << "already on the drum channel";
}

TEST_F(DrumEditorTest, SaveStoresTheStoredSongPatternAndLoadShowsTheLoadedOne) {
  const std::string path = ::testing::TempDir() + "drum_editor_save_load.vdr";
  std::strcpy(app.drumBank.songPattern, "01");
  pattern(2).grid[3][4] = 55;
  DrumEditSession session(app, ui);
  session.setSongPatternText("0A0A");
  ui.pathAnswers = {path};
  // Save writes the bank as stored; the typed text stays only in the box.
  session.save();
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), sizeof(DrumBank));
  EXPECT_EQ(std::string(&bytes[63620], 3), std::string("01\0", 3)) << "not the typed text";
  EXPECT_EQ(session.songPatternText(), "0A0A");

  // Empty the bank so Load must bring back both the pattern text and the grid.
  clearDrumBank(app.drumBank, app.timing);
  ui.pathAnswers = {std::nullopt};  // a cancelled Load still shows the stored song pattern
  session.load();
  EXPECT_EQ(session.songPatternText(), "");
  ui.pathAnswers = {path};
  session.load();
  EXPECT_EQ(session.songPatternText(), "01");
  EXPECT_EQ(pattern(2).grid[3][4], 55);
  // Save and Load each remember the path they used.
  EXPECT_EQ(app.drumEditor.lastLoadPath, path);
  EXPECT_EQ(app.drumEditor.lastSavePath, path);
  EXPECT_TRUE(ui.messages.empty());
}

// The Drum Edit dialog over a song, with the player wired to a capture port and a tick that
// runs only when the test steps it.
class DrumEditorSongTest : public DrumEditorTest {
 protected:
  DrumEditorSongTest() {
    // Every engine hook points at a fake, so playback writes to output and advances only when
    // ticker is stepped.
    app.engine.output = &output;
    app.engine.clock = &clock;
    app.engine.ticker = &ticker;
    app.engine.uiPost = &posts;
    app.transport.devicesReady = 1;
    // A drum note and a channel-9 program change at 4000, beside a channel-0 note that OK must
    // keep.
    test::fill(app.store.songEvents,
               "0:99 24 40, 0:90 3C 40, 50:89 24 00, 100:80 3C 00, 4000:C9 05 00");
  }
  // Stop any audition still playing before the fakes it uses are destroyed.
  ~DrumEditorSongTest() override { stopPlaybackNow(app); }

  test::CapturePort output;
  test::DrivenClock clock;
  test::ManualTickDriver ticker;
  test::QueuePost posts;
};

TEST_F(DrumEditorSongTest, OkWithAnEmptyPatternLeavesOnlyTheEndEventOnTheDrumChannel) {
  DrumEditSession session(app, ui);
  session.setSongPatternText("0");
  session.ok();
  // OK drops every channel-9 event, the program change at 4000 too, and adds an end event at 3199:
  // one measure of 32 steps of 100 ms, less 1.
  EXPECT_EQ(test::dump(app.store.songEvents), "0:90 3C 40, 100:80 3C 00, 3199:89 20 00");
  EXPECT_STREQ(app.drumBank.songPattern, "0");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DrumEditorSongTest, OkWritesTheTypedPatternsAndKeepsTheBytesAfterTheText) {
  // Pattern 1: instrument 9 hits at step 0 with 100, instrument 0 at step 31 with 1.
  pattern(1).grid[0][BASS_DRUM_2] = 100;
  pattern(1).grid[31][0] = 1;
  std::strcpy(app.drumBank.songPattern, "0123456789");
  app.selection = {0, 4000, 0, PITCH_AXIS_WIDTH, 9};
  app.store.selectedNotes = {0};
  DrumEditSession session(app, ui);
  EXPECT_EQ(session.songPatternText(), "0123456789");
  session.setSongPatternText("1");
  session.ok();
  EXPECT_STREQ(app.drumBank.songPattern, "1");
  EXPECT_EQ(app.drumBank.songPattern[2], '2') << "what followed the old text stays";
  // Step 31 of 100 ms lands at 3100; velocity 100 shows as 64 hex.
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3C 40, 0:99 24 64, 100:80 3C 00, 3100:99 1B 01, 3199:89 20 00");
  EXPECT_EQ(app.store.selectedNotes, (std::vector<int32_t>{1, 3})) << "rebuilt for the new song";

  // 200 characters with pattern 1 second: 127 measures are written, the second starting at 3200 so
  // its step 31 lands at 6300, and the end falls at 127 × 3200 − 1 = 406399.
  std::string typed(200, '0');
  typed[1] = '1';
  session.setSongPatternText(typed);
  session.ok();
  EXPECT_EQ(std::strlen(app.drumBank.songPattern), 127u) << "at most 127 characters are kept";
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3C 40, 100:80 3C 00, 3200:99 24 64, 6300:99 1B 01, 406399:89 20 00");
}

TEST_F(DrumEditorSongTest, OkOnASongThatWouldOverflowKeepsTheSong) {
  // Two measures of 32 hits each cannot fit in a store built from 16, so OK is refused.
  AppState small(16);
  const char* song = "0:90 3C 40, 10:99 24 40, 100:80 3C 00, 200:90 3E 40, 300:80 3E 00";
  test::fill(small.store.songEvents, song);
  for (int s = 0; s < DRUM_STEPS; ++s) small.drumBank.drumPatterns[0].grid[s][0] = 10;
  DrumEditSession session(small, ui);
  session.setSongPatternText("00");
  session.ok();
  EXPECT_EQ(test::dump(small.store.songEvents), song);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, songFullMessage(small.store).text);
}

TEST_F(DrumEditorSongTest, AuditionPlaysTheTypedPatternAndASecondPressIsIgnored) {
  pattern(0).grid[0][BASS_DRUM_2] = 100;
  DrumEditSession session(app, ui);
  session.setSongPatternText("0");
  session.audition();
  EXPECT_TRUE(app.transport.playing);
  EXPECT_STREQ(app.drumBank.songPattern, "0");
  // Audition renders the typed text into the play buffer and stores it in the bank.
  EXPECT_EQ(test::dump(app.store.playBuffer), "0:99 24 64, 3199:89 20 00");

  session.setSongPatternText("00");
  session.audition();
  EXPECT_STREQ(app.drumBank.songPattern, "0") << "ignored while the first audition plays";
  // The tick driver started only once, so the second press did not restart playback.
  EXPECT_EQ(ticker.starts, 1);

  session.stopAudition();
  EXPECT_FALSE(app.transport.playing);
  session.audition();
  EXPECT_STREQ(app.drumBank.songPattern, "00");
  EXPECT_EQ(ticker.starts, 2);

  session.ok();  // during the audition
  EXPECT_FALSE(app.transport.playing);
  // Two measures of 00: hits at 0 and 3200, end at 2 × 3200 − 1 = 6399.
  EXPECT_EQ(test::dump(app.store.songEvents),
            "0:90 3C 40, 0:99 24 64, 100:80 3C 00, 3200:99 24 64, 6399:89 20 00");
}

TEST_F(DrumEditorSongTest, EscapeEndsTheAuditionAndKeepsTheEditsButNotTheSong) {
  const std::string song = test::dump(app.store.songEvents);
  ui.drumEditAction = [](DrumEditSession& session) {
    session.choosePattern(0);
    session.chooseInstrument(BASS_DRUM_2);
    session.dragStep(4, 90);
    session.setSongPatternText("0");
    session.audition();
    session.setSongPatternText("000");
    session.cancel();
  };
  openDrumEditor(app, ui);
  EXPECT_FALSE(app.transport.playing);
  // Grid edits go straight into the bank, so cancelling keeps them.
  EXPECT_EQ(pattern(0).grid[4][BASS_DRUM_2], 90);
  EXPECT_STREQ(app.drumBank.songPattern, "0") << "the audition stored it; Escape stores nothing";
  EXPECT_EQ(test::dump(app.store.songEvents), song);
}

}  // namespace
}  // namespace sonvel
