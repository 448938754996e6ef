#include "app/MenuTable.h"

#include "app/CommandIds.h"

namespace sonvel {
namespace {

constexpr MenuItem item(std::string_view text, int id) {
  return {MenuItemKind::Command, text, id, false, false, true, {}};
}
constexpr MenuItem check(std::string_view text, int id, bool checkedAtStart = false) {
  return {MenuItemKind::Command, text, id, true, checkedAtStart, true, {}};
}
constexpr MenuItem inactive(std::string_view text, int id) {
  return {MenuItemKind::Command, text, id, false, false, false, {}};
}
constexpr MenuItem separator() {
  return {MenuItemKind::Separator, {}, 0, false, false, true, {}};
}
constexpr MenuItem submenu(std::string_view text, std::span<const MenuItem> children) {
  return {MenuItemKind::Submenu, text, 0, false, false, true, children};
}

constexpr MenuItem FILE_MENU[] = {
    item("&New ...", CMD_NEW),         item("&Open ...", CMD_OPEN),
    item("Save &as ...", CMD_SAVE_AS), separator(),
    item("E&xit", CMD_EXIT),
};

constexpr MenuItem PASTE_SPECIAL_MENU[] = {
    item("&Transpose ...", CMD_PASTE_TRANSPOSE),
    item("&Adjust Volume ...", CMD_PASTE_VOLUME),
    item("&Repeating", CMD_PASTE_REPEATING),
};

constexpr MenuItem CONTROL_CHANGE_MENU[] = {
    item("&Sustain", CMD_SUSTAIN),
    item("&Portamento", CMD_PORTAMENTO),
    item("Suste&nuto", CMD_SOSTENUTO),
    item("So&ft Pedal", CMD_SOFT_PEDAL),
    item("&Legato", CMD_LEGATO),
    separator(),
    item("&Modulation ...", CMD_MODULATION),
    item("P&an ...", CMD_PAN),
    separator(),
    item("&Fade Out", CMD_FADE_OUT),
    item("Fade &In", CMD_FADE_IN),
};

constexpr MenuItem PITCH_WHEEL_MENU[] = {
    item("&Trill", CMD_TRILL),
    item("&Slide", CMD_SLIDE),
};

constexpr MenuItem INSERT_MENU[] = {
    submenu("&Control Change", CONTROL_CHANGE_MENU),
    submenu("&Pitch Wheel", PITCH_WHEEL_MENU),
    inactive("&Patch Change", CMD_PATCH_CHANGE),
    item("32nd &Notes", CMD_STEP_NOTES),
    item("&Measure", CMD_INSERT_MEASURE),
};

constexpr MenuItem DELETE_MENU[] = {
    item("&Control Changes", CMD_DELETE_CONTROL_CHANGES),
    item("&Patch Changes", CMD_DELETE_PATCH_CHANGES),
    item("Pitch &Wheel", CMD_DELETE_PITCH_WHEEL),
    item("Pressure &Info", CMD_DELETE_PRESSURE),
    item("Wh&ole Channel", CMD_DELETE_WHOLE_CHANNEL),
    separator(),
    item("&Measure", CMD_DELETE_MEASURE),
};

constexpr MenuItem MODIFY_MENU[] = {
    item("&Align to Beat", CMD_ALIGN_TO_BEAT), item("&Transpose ...", CMD_MODIFY_TRANSPOSE),
    item("&Volume ...", CMD_MODIFY_VOLUME),    item("V&olume Pattern ...", CMD_VOLUME_PATTERN),
    item("&Randomize", CMD_RANDOMIZE),         item("&Detune", CMD_DETUNE),
};

constexpr MenuItem EDIT_MENU[] = {
    item("U&ndo", CMD_UNDO),
    separator(),
    item("C&ut", CMD_CUT),
    item("&Copy", CMD_COPY),
    item("&Paste", CMD_PASTE),
    submenu("Paste &Special", PASTE_SPECIAL_MENU),
    separator(),
    submenu("&Insert", INSERT_MENU),
    submenu("&Delete", DELETE_MENU),
    submenu("&Modify", MODIFY_MENU),
    separator(),
    item("&Track Name ...", CMD_TRACK_NAME),
    item("&Lyric ...", CMD_LYRIC),
    separator(),
    item("&Select All", CMD_SELECT_ALL),
    check("&Zoom", CMD_ZOOM),
};

constexpr MenuItem MOUSE_ACTION_MENU[] = {
    check("&Volume", CMD_MOUSE_VOLUME),
    check("Pitch &Wheel", CMD_MOUSE_PITCH_WHEEL),
    check("&Mod Wheel", CMD_MOUSE_MOD_WHEEL),
};

constexpr MenuItem MIDI_MENU[] = {
    item("&Play", CMD_PLAY),
    item("&Record", CMD_RECORD),
    item("&Stop", CMD_STOP),
    separator(),
    check("&Metronome", CMD_METRONOME, true),
    check("&Align Recording to Beat", CMD_ALIGN_RECORDING),
    check("&Echo Midi In", CMD_ECHO_MIDI_IN),
    separator(),
    item("&Tempo ...", CMD_TEMPO),
    item("&Beats Per Measure ...", CMD_BEATS_PER_MEASURE),
    submenu("M&ouse Action", MOUSE_ACTION_MENU),
    separator(),
    item("Edit &Drums ...", CMD_EDIT_DRUMS),
    item("&Select Input ...", CMD_SELECT_INPUT),
};

constexpr MenuItem HELP_MENU[] = {
    item("&Index ...", CMD_HELP_INDEX),
    item("&About ...", CMD_ABOUT),
};

constexpr MenuItem MENU_BAR[] = {
    submenu("&File", FILE_MENU),
    submenu("&Edit", EDIT_MENU),
    submenu("&Midi", MIDI_MENU),
    submenu("&Help", HELP_MENU),
};

const MenuItem* findIn(std::span<const MenuItem> items, int id) {
  for (const MenuItem& entry : items) {
    if (entry.kind == MenuItemKind::Command && entry.id == id) return &entry;
    if (entry.kind == MenuItemKind::Submenu) {
      if (const MenuItem* found = findIn(entry.children, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

std::span<const MenuItem> mainMenu() {
  return MENU_BAR;
}

const MenuItem* findMenuItem(int id) {
  return findIn(MENU_BAR, id);
}

}  // namespace sonvel
