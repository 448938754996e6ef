#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/DrumEditorState.h"

namespace sonvel {

struct AppState;
class UserInterface;

// The rhythms of the Standard, Duplets, Triplets and Quadruplet buttons: one, two, three or
// four hits per beat for the selected instrument.
enum class DrumRhythm { Standard = 1, Duplets = 2, Triplets = 3, Quadruplet = 4 };

// The velocity a rhythm fill gives its hits when the instrument has none in the pattern yet.
inline constexpr int DRUM_FILL_VELOCITY = 100;

// What refreshDrumSliders puts into the dialog's controls. A part is absent when the selection
// it needs is missing; its controls then keep what they showed.
struct DrumSliderValues {
  std::optional<std::array<int, 32>> steps;  // velocity per step slider, 0 = no hit (thumb at top)
  std::optional<int> stepTime;               // the step-time bar, ms per step
  std::optional<int> stepCount;              // the step-count bar
};

// The Drum Edit dialog without its widgets: one method per control action. Bank edits take
// effect at once; only ok() changes the song. The Qt dialog, the CLI's script runner and the
// tests drive it alike. UI thread only.
class DrumEditSession {
 public:
  DrumEditSession(AppState& app, UserInterface& ui);
  // Closing the dialog, whichever way, ends a running audition.
  ~DrumEditSession();
  DrumEditSession(const DrumEditSession&) = delete;
  DrumEditSession& operator=(const DrumEditSession&) = delete;

  const DrumEditorState& state() const;

  // The text of the song pattern box: the stored song pattern on opening and after Load; the
  // dialog passes every edit back through setSongPatternText.
  const std::string& songPatternText() const { return patternText_; }
  void setSongPatternText(std::string text) { patternText_ = std::move(text); }

  // The pickers: a pattern 0-31, an instrument 0-60 (its note is 27 + index).
  void choosePattern(int index);
  void chooseInstrument(int index);

  // A step slider's thumb dragged to position (0-127, 0 at the top means no hit). Stores the
  // velocity when a pattern and an instrument are selected and returns what the slider shows
  // then; nothing otherwise, and the slider goes back. Arrow and page clicks never reach here.
  std::optional<int> dragStep(int step, int position);

  // The values of every slider and bar for the current selection.
  DrumSliderValues refreshDrumSliders() const;
  // The label beside the step-time bar for the selected pattern: "ms per beat %i" with the
  // pattern's milliseconds per beat (eight steps); nothing without a selected pattern.
  std::optional<std::string> msPerBeatText() const;

  // The clipboard mode button and its caption, "Instrument" or "Pattern".
  void toggleClipMode();
  std::string clipModeText() const;
  // Each acts only with a selected pattern and, in instrument mode, a selected instrument.
  void cut();
  void copy();
  void paste();
  // Replaces the selected instrument's steps in the selected pattern with a steady rhythm over
  // the song's measure, keeping the loudest velocity the instrument had there.
  void fillRhythm(DrumRhythm rhythm);
  // Empties the whole bank and the stored song pattern; the text box keeps its text.
  void clearAll();

  // Load: a drum pattern file chosen by the user replaces the bank. Whether or not one was
  // loaded, the text box then shows the stored song pattern again.
  void load();
  // Save: the bank with its stored song pattern (not the text box) goes to a chosen file.
  void save();

  // Plays the pattern song of the text box (which becomes the stored song pattern); ignored
  // while anything plays, so a second press does not restart it.
  void audition();
  void stopAudition();
  // OK: ends an audition, stores the text box as the song pattern and replaces the song's
  // drum-channel events with the pattern song. A song that would overflow is left as it was and
  // the song-full message is shown. The dialog closes either way.
  void ok();
  // Escape or the close box: ends an audition; the bank keeps its edits, the song is unchanged.
  void cancel();

 private:
  DrumPattern* selectedPattern();
  const DrumPattern* selectedPattern() const;
  bool instrumentSelected() const;
  // The text box, at most 127 characters, becomes the stored song pattern.
  void storeSongPattern();

  AppState& app_;
  UserInterface& ui_;
  std::string patternText_;
};

// The Edit Drums command: the drum channel becomes the current one, then the dialog runs.
void openDrumEditor(AppState& app, UserInterface& ui);

}  // namespace sonvel
