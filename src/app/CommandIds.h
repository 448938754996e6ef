#pragma once

// The ids of every menu item, toolbar button and child control of the main window. A button
// sends the same id as the menu item it duplicates. Ids without a row in the command table
// (CMD_PATCH_CHANGE) do nothing.

namespace sonvel {

// File
inline constexpr int CMD_NEW = 32771;
inline constexpr int CMD_OPEN = 32772;
inline constexpr int CMD_SAVE_AS = 32774;
inline constexpr int CMD_EXIT = 105;

// Edit
inline constexpr int CMD_UNDO = 32834;
inline constexpr int CMD_CUT = 32775;
inline constexpr int CMD_COPY = 32776;
inline constexpr int CMD_PASTE = 32777;
inline constexpr int CMD_PASTE_TRANSPOSE = 32779;
inline constexpr int CMD_PASTE_VOLUME = 32780;
inline constexpr int CMD_PASTE_REPEATING = 32781;
inline constexpr int CMD_SUSTAIN = 32815;
inline constexpr int CMD_PORTAMENTO = 32816;
inline constexpr int CMD_SOSTENUTO = 32824;
inline constexpr int CMD_SOFT_PEDAL = 32826;
inline constexpr int CMD_LEGATO = 32828;
inline constexpr int CMD_MODULATION = 32848;
inline constexpr int CMD_PAN = 32850;
inline constexpr int CMD_FADE_OUT = 32853;
inline constexpr int CMD_FADE_IN = 32854;
inline constexpr int CMD_TRILL = 32833;
inline constexpr int CMD_SLIDE = 32849;
inline constexpr int CMD_PATCH_CHANGE = 32814;  // shown inactive; never dispatched
inline constexpr int CMD_STEP_NOTES = 32835;    // Insert > 32nd Notes
inline constexpr int CMD_INSERT_MEASURE = 32836;
inline constexpr int CMD_DELETE_CONTROL_CHANGES = 32805;
inline constexpr int CMD_DELETE_PATCH_CHANGES = 32788;
inline constexpr int CMD_DELETE_PITCH_WHEEL = 32787;
inline constexpr int CMD_DELETE_PRESSURE = 32806;
inline constexpr int CMD_DELETE_WHOLE_CHANNEL = 32803;
inline constexpr int CMD_DELETE_MEASURE = 32830;
inline constexpr int CMD_ALIGN_TO_BEAT = 32793;
inline constexpr int CMD_MODIFY_TRANSPOSE = 32821;
inline constexpr int CMD_MODIFY_VOLUME = 32822;
inline constexpr int CMD_VOLUME_PATTERN = 32846;
inline constexpr int CMD_RANDOMIZE = 32831;
inline constexpr int CMD_DETUNE = 32832;
inline constexpr int CMD_TRACK_NAME = 32842;
inline constexpr int CMD_LYRIC = 32843;
inline constexpr int CMD_SELECT_ALL = 32794;
inline constexpr int CMD_ZOOM = 32800;

// Midi
inline constexpr int CMD_PLAY = 32782;
inline constexpr int CMD_RECORD = 32783;
inline constexpr int CMD_STOP = 32784;
inline constexpr int CMD_METRONOME = 32844;
inline constexpr int CMD_ALIGN_RECORDING = 32852;
inline constexpr int CMD_ECHO_MIDI_IN = 32796;
inline constexpr int CMD_TEMPO = 32801;
inline constexpr int CMD_BEATS_PER_MEASURE = 32837;
inline constexpr int CMD_MOUSE_VOLUME = 32798;
inline constexpr int CMD_MOUSE_PITCH_WHEEL = 32785;
inline constexpr int CMD_MOUSE_MOD_WHEEL = 32841;
inline constexpr int CMD_EDIT_DRUMS = 32790;
inline constexpr int CMD_SELECT_INPUT = 32791;

// Help
inline constexpr int CMD_HELP_INDEX = 32792;
inline constexpr int CMD_ABOUT = 104;

// Child controls of the main window.
inline constexpr int ID_MEASURE_SCROLLBAR = 200;
inline constexpr int ID_INSTRUMENT_PICKER = 201;
inline constexpr int ID_CHANNEL_PICKER = 202;

// The notification a picker sends when its selection changed; the only one acted on.
inline constexpr int PICKER_SELECTION_CHANGED = 1;

}  // namespace sonvel
