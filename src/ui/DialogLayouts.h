#pragma once

// The templates of the value, Volume Pattern and Drum Edit dialogs: each dialog's size and its
// controls in creation order (which is the tab order), in dialog units. The dialogs are built
// from these tables and their tests check the widgets against the same tables.

#include <array>

#include "ui/DialogUnits.h"

namespace sonvel {

// The value dialog: a caption, the value bar and the label showing its value. The caption and
// the label take their texts from the kind.
namespace value_dialog {
inline constexpr int WIDTH = 186;
inline constexpr int HEIGHT = 60;
inline constexpr int CAPTION = 1001;
inline constexpr int BAR = 1002;
inline constexpr int LABEL = 1003;
inline constexpr std::array<DialogControl, 5> CONTROLS = {{
    {CAPTION, ControlKind::Label, "caption", "", 7, 7, 53, 8},
    {BAR, ControlKind::HorizontalBar, "valueBar", "", 7, 19, 136, 11},
    {LABEL, ControlKind::Label, "valueLabel", "", 144, 20, 35, 8},
    {ID_OK, ControlKind::DefaultButton, "okButton", "OK", 72, 39, 50, 14},
    {ID_CANCEL, ControlKind::Button, "cancelButton", "Cancel", 129, 39, 50, 14},
}};
}  // namespace value_dialog

// The Volume Pattern dialog: a row of 32 step sliders, then OK and Cancel.
namespace volume_pattern_dialog {
inline constexpr int WIDTH = 270;
inline constexpr int HEIGHT = 94;
inline constexpr ControlRow STEP_SLIDERS = {1034, ControlKind::VerticalBar, 32, 7, 7, 8, 62, 8};
inline constexpr std::array<DialogControl, 2> CONTROLS = {{
    {ID_OK, ControlKind::DefaultButton, "okButton", "OK", 161, 73, 50, 14},
    {ID_CANCEL, ControlKind::Button, "cancelButton", "Cancel", 213, 73, 50, 14},
}};
}  // namespace volume_pattern_dialog

// The Drum Edit dialog: the two pickers above the row of 32 step sliders, a mark under every
// half beat below it, then the bars, the pattern buttons, the song pattern and the file and
// audition buttons.
namespace drum_edit_dialog {
inline constexpr int WIDTH = 369;
inline constexpr int HEIGHT = 202;
inline constexpr int INSTRUMENT_PICKER = 1032;
inline constexpr int PATTERN_PICKER = 1033;
inline constexpr int STEP_TIME_BAR = 1066;
inline constexpr int MS_PER_BEAT_LABEL = 1099;
inline constexpr int LOAD = 1100;
inline constexpr int SAVE = 1101;
inline constexpr int CLEAR_ALL = 1102;
inline constexpr int AUDITION = 1103;
inline constexpr int STANDARD = 1104;
inline constexpr int DUPLETS = 1105;
inline constexpr int TRIPLETS = 1106;
inline constexpr int QUADRUPLET = 1107;
inline constexpr int CLIP_MODE = 1108;
inline constexpr int CUT = 1109;
inline constexpr int COPY = 1110;
inline constexpr int PASTE = 1111;
inline constexpr int SONG_PATTERN = 1112;
inline constexpr int STEP_COUNT_BAR = 1113;
inline constexpr int STOP_AUDITION = 1114;

inline constexpr std::array<DialogControl, 4> PICKERS = {{
    {STATIC_TEXT, ControlKind::Label, "", "Instrument", 205, 7, 45, 8},
    {INSTRUMENT_PICKER, ControlKind::ComboBox, "instrumentPicker", "", 252, 7, 110, 13},
    {STATIC_TEXT, ControlKind::Label, "", "Pattern", 7, 7, 30, 8},
    {PATTERN_PICKER, ControlKind::ComboBox, "patternPicker", "", 39, 7, 48, 13},
}};
inline constexpr ControlRow STEP_SLIDERS = {1034, ControlKind::VerticalBar, 32, 95, 20, 8, 62, 8};
// One mark under every fourth slider: "v" under the first of each half measure, "^" otherwise.
inline constexpr ControlRow STEP_MARKS = {STATIC_TEXT, ControlKind::Label, 8, 95, 83, 8, 8, 32};
// The clip mode button's text is the session's mode.
inline constexpr std::array<DialogControl, 19> CONTROLS = {{
    {MS_PER_BEAT_LABEL, ControlKind::Label, "msPerBeatLabel", "ms per beat", 7, 94, 82, 8},
    {STEP_TIME_BAR, ControlKind::HorizontalBar, "stepTimeBar", "", 7, 105, 85, 8},
    {STEP_COUNT_BAR, ControlKind::HorizontalBar, "stepCountBar", "", 85, 92, 277, 8},
    {CLIP_MODE, ControlKind::Button, "clipModeButton", "", 7, 38, 41, 14},
    {CUT, ControlKind::Button, "cutButton", "Cut", 51, 38, 41, 14},
    {COPY, ControlKind::Button, "copyButton", "Copy", 7, 54, 41, 14},
    {PASTE, ControlKind::Button, "pasteButton", "Paste", 52, 54, 41, 14},
    {STANDARD, ControlKind::Button, "standardButton", "Standard", 7, 119, 41, 14},
    {DUPLETS, ControlKind::Button, "dupletsButton", "Duplets", 51, 119, 41, 14},
    {TRIPLETS, ControlKind::Button, "tripletsButton", "Triplets", 7, 135, 41, 14},
    {QUADRUPLET, ControlKind::Button, "quadrupletButton", "Quadruplet", 51, 135, 41, 14},
    {STATIC_TEXT, ControlKind::Label, "", "Song Pattern", 7, 152, 60, 8},
    {SONG_PATTERN, ControlKind::LineEdit, "songPatternEdit", "", 7, 163, 355, 14},
    {LOAD, ControlKind::Button, "loadButton", "Load", 7, 181, 50, 14},
    {SAVE, ControlKind::Button, "saveButton", "Save", 60, 181, 50, 14},
    {CLEAR_ALL, ControlKind::Button, "clearAllButton", "Clear All", 113, 181, 50, 14},
    {AUDITION, ControlKind::Button, "auditionButton", "Audition", 167, 181, 50, 14},
    {STOP_AUDITION, ControlKind::Button, "stopAuditionButton", "Stop Audition", 221, 181, 50, 14},
    {ID_OK, ControlKind::DefaultButton, "okButton", "OK", 312, 181, 50, 14},
}};
}  // namespace drum_edit_dialog

}  // namespace sonvel
