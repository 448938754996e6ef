/*
 * Implements the Drum Edit dialog's actions on the drum bank and the editor state held in
 * AppState, so both last from one opening to the next; the session itself keeps only the song
 * pattern text box. Each grid edit first resolves the selected pattern and instrument, and does
 * nothing when either index is out of range. Bank edits land in AppState at once, while the song
 * changes only in ok(), which stops any audition, stores the text box into the bank and rebuilds
 * the song's drum events. openDrumEditor makes the drum channel current before it creates the
 * session.
 */
#include "app/DrumEditor.h"

#include <algorithm>
#include <cstring>

#include "app/AppState.h"
#include "app/DrumFileCommands.h"
#include "app/TransportCommands.h"
#include "app/UserInterface.h"
#include "drums/DrumPatternSong.h"
#include "edit/Clipboard.h"

namespace sonvel {
namespace {

// Eight steps make one beat, both for the ms-per-beat label and for where each beat starts in
// fillRhythm.
constexpr int STEPS_PER_BEAT = 8;
constexpr int MAX_VELOCITY = 127;

// The stored song pattern as text; a pattern without a terminator gives its first 127 bytes.
std::string storedSongPattern(const DrumBank& bank) {
  return std::string(bank.songPattern, strnlen(bank.songPattern, MAX_SONG_PATTERN_LENGTH));
}

}  // namespace

DrumEditSession::DrumEditSession(AppState& app, UserInterface& ui)
    : app_(app), ui_(ui), patternText_(storedSongPattern(app.drumBank)) {}

DrumEditSession::~DrumEditSession() {
  stopAudition();
}

const DrumEditorState& DrumEditSession::state() const {
  return app_.drumEditor;
}

DrumPattern* DrumEditSession::selectedPattern() {
  const int32_t n = app_.drumEditor.selectedPattern;
  // The value -1 (no selection) gives null like any other out-of-range index, so callers test the
  // pointer, not the index.
  return n >= 0 && n < DRUM_PATTERNS ? &app_.drumBank.drumPatterns[n] : nullptr;
}

const DrumPattern* DrumEditSession::selectedPattern() const {
  const int32_t n = app_.drumEditor.selectedPattern;
  return n >= 0 && n < DRUM_PATTERNS ? &app_.drumBank.drumPatterns[n] : nullptr;
}

bool DrumEditSession::instrumentSelected() const {
  const int32_t k = app_.drumEditor.selectedInstrument;
  return k >= 0 && k < DRUM_INSTRUMENTS;
}

void DrumEditSession::choosePattern(int index) {
  // An out-of-range index is ignored and the previous choice stays.
  if (index >= 0 && index < DRUM_PATTERNS) app_.drumEditor.selectedPattern = index;
}

void DrumEditSession::chooseInstrument(int index) {
  if (index >= 0 && index < DRUM_INSTRUMENTS) app_.drumEditor.selectedInstrument = index;
}

std::optional<int> DrumEditSession::dragStep(int step, int position) {
  DrumPattern* pattern = selectedPattern();
  if (!pattern || !instrumentSelected() || step < 0 || step >= DRUM_STEPS) return std::nullopt;
  // A position of 200 stores 127 and a position of -5 stores 0 (no hit); returning the clamped
  // value lets the slider snap to what was stored.
  const int velocity = std::clamp(position, 0, MAX_VELOCITY);
  pattern->grid[step][app_.drumEditor.selectedInstrument] = static_cast<uint8_t>(velocity);
  return velocity;
}

DrumSliderValues DrumEditSession::refreshDrumSliders() const {
  DrumSliderValues values;
  const DrumPattern* pattern = selectedPattern();
  // Without an instrument, steps stays empty, but the step time and count still come from the
  // pattern.
  if (!pattern) return values;
  if (instrumentSelected()) {
    std::array<int, 32> steps{};
    for (int s = 0; s < DRUM_STEPS; ++s)
      steps[s] = pattern->grid[s][app_.drumEditor.selectedInstrument];
    values.steps = steps;
  }
  values.stepTime = pattern->stepTime;
  values.stepCount = pattern->stepCount;
  return values;
}

std::optional<std::string> DrumEditSession::msPerBeatText() const {
  const DrumPattern* pattern = selectedPattern();
  if (!pattern) return std::nullopt;
  // A step time of 60 ms gives "ms per beat 480".
  return "ms per beat " + std::to_string(pattern->stepTime * STEPS_PER_BEAT);
}

void DrumEditSession::toggleClipMode() {
  app_.drumEditor.instrumentClipMode = !app_.drumEditor.instrumentClipMode;
}

std::string DrumEditSession::clipModeText() const {
  return app_.drumEditor.instrumentClipMode ? "Instrument" : "Pattern";
}

void DrumEditSession::copy() {
  const DrumPattern* pattern = selectedPattern();
  DrumEditorState& editor = app_.drumEditor;
  DrumPattern& clip = editor.patternClipboard;
  if (!pattern) return;
  // Instrument mode writes only column 0 of the clipboard grid, so the clipboard's other columns
  // and its step count and time keep what an earlier pattern copy put there.
  if (editor.instrumentClipMode) {
    if (!instrumentSelected()) return;
    for (int s = 0; s < DRUM_STEPS; ++s)
      clip.grid[s][0] = pattern->grid[s][editor.selectedInstrument];
    return;
  }
  clip.stepCount = pattern->stepCount;
  clip.stepTime = pattern->stepTime;
  std::memcpy(clip.grid, pattern->grid, sizeof clip.grid);
}

void DrumEditSession::cut() {
  DrumPattern* pattern = selectedPattern();
  const DrumEditorState& editor = app_.drumEditor;
  // The same checks as in copy(), so the clearing below never runs unless something was copied.
  if (!pattern || (editor.instrumentClipMode && !instrumentSelected())) return;
  copy();
  if (editor.instrumentClipMode) {
    for (int s = 0; s < DRUM_STEPS; ++s) pattern->grid[s][editor.selectedInstrument] = 0;
    return;
  }
  // The emptied pattern takes the song's current measure length and step time, not zeros.
  pattern->stepCount = static_cast<int16_t>(app_.timing.stepsPerMeasure);
  pattern->stepTime = static_cast<int16_t>(app_.timing.msPerStep);
  std::memset(pattern->grid, 0, sizeof pattern->grid);
}

void DrumEditSession::paste() {
  DrumPattern* pattern = selectedPattern();
  const DrumEditorState& editor = app_.drumEditor;
  const DrumPattern& clip = editor.patternClipboard;
  if (!pattern) return;
  if (editor.instrumentClipMode) {
    if (!instrumentSelected()) return;
    for (int s = 0; s < DRUM_STEPS; ++s)
      pattern->grid[s][editor.selectedInstrument] = clip.grid[s][0];
    return;
  }
  pattern->stepCount = clip.stepCount;
  pattern->stepTime = clip.stepTime;
  std::memcpy(pattern->grid, clip.grid, sizeof pattern->grid);
}

void DrumEditSession::fillRhythm(DrumRhythm rhythm) {
  DrumPattern* pattern = selectedPattern();
  if (!pattern || !instrumentSelected()) return;
  const int k = app_.drumEditor.selectedInstrument;
  int velocity = 0;
  // The loudest velocity the instrument has anywhere in the pattern is reused for every hit; an
  // instrument with no hits gets DRUM_FILL_VELOCITY.
  for (int s = 0; s < DRUM_STEPS; ++s) velocity = std::max<int>(velocity, pattern->grid[s][k]);
  if (velocity == 0) velocity = DRUM_FILL_VELOCITY;

  // Hit i of a beat lies at the step nearest to i / hitsPerBeat of the beat (triplets fall on
  // steps 0, 3 and 5 of the eight).
  const int hitsPerBeat = static_cast<int>(rhythm);
  // A measure longer than the grid is cut to DRUM_STEPS.
  const int steps = std::clamp(app_.timing.stepsPerMeasure, 0, DRUM_STEPS);
  for (int s = 0; s < DRUM_STEPS; ++s) pattern->grid[s][k] = 0;
  for (int beatStart = 0; beatStart < steps; beatStart += STEPS_PER_BEAT) {
    for (int i = 0; i < hitsPerBeat; ++i) {
      // Rounds i * 8 / hitsPerBeat to the nearest step: duplets fall on 0 and 4, and quadruplets
      // on (0+4)/8=0, (16+4)/8=2, (32+4)/8=4 and (48+4)/8=6.
      const int step = beatStart + (2 * i * STEPS_PER_BEAT + hitsPerBeat) / (2 * hitsPerBeat);
      // A partial last beat drops its late hits: with 12 steps and quadruplets, the second beat
      // keeps steps 8 and 10, while 12 and 14 are skipped.
      if (step < steps) pattern->grid[step][k] = static_cast<uint8_t>(velocity);
    }
  }
}

void DrumEditSession::clearAll() {
  clearDrumBank(app_.drumBank, app_.timing);
}

void DrumEditSession::load() {
  loadDrumFileCommand(app_.drumBank, ui_, app_.drumEditor.lastLoadPath);
  // This runs even when the load was cancelled or failed, so the text box loses its unstored edits
  // either way.
  patternText_ = storedSongPattern(app_.drumBank);
}

void DrumEditSession::save() {
  // Edits in the text box that neither Audition nor OK has stored are not saved.
  saveDrumFileCommand(app_.drumBank, ui_, app_.drumEditor.lastSavePath);
}

void DrumEditSession::storeSongPattern() {
  // Only the text and its terminator are written: the bytes after it stay as the bank (or a
  // loaded file) held them.
  const size_t length = std::min<size_t>(patternText_.size(), MAX_SONG_PATTERN_LENGTH);
  std::memcpy(app_.drumBank.songPattern, patternText_.data(), length);
  app_.drumBank.songPattern[length] = '\0';
}

void DrumEditSession::audition() {
  if (app_.transport.playing) return;
  // The audition plays the stored song pattern, so the text box must be written into the bank
  // first.
  storeSongPattern();
  auditionPatternSong(app_, ui_);
}

void DrumEditSession::stopAudition() {
  stopPlaybackNow(app_);
}

void DrumEditSession::ok() {
  // The audition ends before the pattern song is rebuilt in its place.
  stopAudition();
  storeSongPattern();
  // On failure it returns before the selection is rebuilt, since the song's events did not change.
  if (!writePatternsIntoSong(app_.store, app_.drumBank, app_.timing)) {
    ui_.showMessage(songFullMessage(app_.store));
    return;
  }
  // The song's events moved: the selection is rebuilt from its rectangle.
  selectInRectangle(app_.store, app_.selection);
}

void DrumEditSession::cancel() {
  stopAudition();
}

void openDrumEditor(AppState& app, UserInterface& ui) {
  // When the drum channel is already current, the pickers and the selection stay as they are.
  if (app.selection.currentChannel != DRUM_CHANNEL) {
    app.selection.currentChannel = DRUM_CHANNEL;
    // Notes played live also go to the drum channel.
    app.transport.liveChannel = DRUM_CHANNEL;
    ui.refreshChannelPicker();
    ui.refreshInstrumentPicker();
    // The selected notes are those of the channel shown.
    selectInRectangle(app.store, app.selection);
  }
  // The session is destroyed when runDrumEditDialog returns, and its destructor stops any audition
  // still playing.
  DrumEditSession session(app, ui);
  ui.runDrumEditDialog(session);
}

}  // namespace sonvel
