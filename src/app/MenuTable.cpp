/*
 * The menu bar is held as nested constexpr arrays of MenuItem, linked through each Submenu's
 * children span, and the lookups walk that one tree depth first. commandNames turns each command
 * item's path of texts into a script name with nameWord, and findCommandByName matches against
 * that list. findMenuItem returns a pointer into the static table, which lives for the whole
 * program. Every walk skips separators, and a submenu adds only a level to the name.
 */
#include "app/MenuTable.h"

#include <cctype>

#include "app/CommandIds.h"

namespace sonvel {
namespace {

// The helpers fill MenuItem's fields in declaration order: kind, text, id, checkable,
// checkedAtStart, enabled, children.
constexpr MenuItem item(std::string_view text, CommandId id) {
  return {MenuItemKind::Command, text, id, false, false, true, {}};
}
constexpr MenuItem check(std::string_view text, CommandId id, bool checkedAtStart = false) {
  return {MenuItemKind::Command, text, id, true, checkedAtStart, true, {}};
}
// A disabled command still has kind Command, so it is named and found by id like any other.
constexpr MenuItem inactive(std::string_view text, CommandId id) {
  return {MenuItemKind::Command, text, id, false, false, false, {}};
}
constexpr MenuItem separator() {
  return {MenuItemKind::Separator, {}, CommandId::None, false, false, true, {}};
}
constexpr MenuItem submenu(std::string_view text, std::span<const MenuItem> children) {
  return {MenuItemKind::Submenu, text, CommandId::None, false, false, true, children};
}

// The window writes the files' names into these items and hides those without a file.
constexpr MenuItem OPEN_RECENT_MENU[] = {
    item("&1", CommandId::OpenRecent1), item("&2", CommandId::OpenRecent2),
    item("&3", CommandId::OpenRecent3), item("&4", CommandId::OpenRecent4),
    item("&5", CommandId::OpenRecent5), item("&6", CommandId::OpenRecent6),
    item("&7", CommandId::OpenRecent7), item("&8", CommandId::OpenRecent8),
};

// Names here include "file/open-recent/1", since digits count as word characters, and
// "file/save-as".
constexpr MenuItem FILE_MENU[] = {
    item("&New ...", CommandId::New),
    item("&Open ...", CommandId::Open),
    item("&Save", CommandId::Save),
    submenu("Open &Recent", OPEN_RECENT_MENU),
    item("Save &as ...", CommandId::SaveAs),
    item("&Export Audio ...", CommandId::ExportAudio),
    separator(),
    item("E&xit", CommandId::Exit),
};

// The same text in two menus stays distinct by path: this "&Transpose ..." is
// "edit/paste-special/transpose", the Modify one "edit/modify/transpose".
constexpr MenuItem PASTE_SPECIAL_MENU[] = {
    item("&Transpose ...", CommandId::PasteTranspose),
    item("&Adjust Volume ...", CommandId::PasteVolume),
    item("&Repeating", CommandId::PasteRepeating),
};

// A mnemonic inside a word does not split it: "Suste&nuto" is "sustenuto", "So&ft Pedal" is
// "soft-pedal".
constexpr MenuItem CONTROL_CHANGE_MENU[] = {
    item("&Sustain", CommandId::Sustain),
    item("&Portamento", CommandId::Portamento),
    item("Suste&nuto", CommandId::Sostenuto),
    item("So&ft Pedal", CommandId::SoftPedal),
    item("&Legato", CommandId::Legato),
    separator(),
    item("&Modulation ...", CommandId::Modulation),
    item("P&an ...", CommandId::Pan),
    separator(),
    item("&Fade Out", CommandId::FadeOut),
    item("Fade &In", CommandId::FadeIn),
};

constexpr MenuItem PITCH_WHEEL_MENU[] = {
    item("&Trill", CommandId::Trill),
    item("&Slide", CommandId::Slide),
};

// "&Patch Change" is shown disabled; "32nd &Notes" becomes "edit/insert/32nd-notes", and
// "&Measure" here and in DELETE_MENU gives "edit/insert/measure" and "edit/delete/measure".
constexpr MenuItem INSERT_MENU[] = {
    submenu("&Control Change", CONTROL_CHANGE_MENU),   submenu("&Pitch Wheel", PITCH_WHEEL_MENU),
    inactive("&Patch Change", CommandId::PatchChange), item("32nd &Notes", CommandId::StepNotes),
    item("&Measure", CommandId::InsertMeasure),
};

constexpr MenuItem DELETE_MENU[] = {
    item("&Control Changes", CommandId::DeleteControlChanges),
    item("&Patch Changes", CommandId::DeletePatchChanges),
    item("Pitch &Wheel", CommandId::DeletePitchWheel),
    item("Pressure &Info", CommandId::DeletePressure),
    item("Wh&ole Channel", CommandId::DeleteWholeChannel),
    separator(),
    item("&Measure", CommandId::DeleteMeasure),
};

constexpr MenuItem MODIFY_MENU[] = {
    item("&Align to Beat", CommandId::AlignToBeat),
    item("&Transpose ...", CommandId::ModifyTranspose),
    item("&Volume ...", CommandId::ModifyVolume),
    item("V&olume Pattern ...", CommandId::VolumePattern),
    item("&Randomize", CommandId::Randomize),
    item("&Detune", CommandId::Detune),
};

constexpr MenuItem EDIT_MENU[] = {
    item("U&ndo", CommandId::Undo),
    item("&Redo", CommandId::Redo),
    separator(),
    item("C&ut", CommandId::Cut),
    item("&Copy", CommandId::Copy),
    item("&Paste", CommandId::Paste),
    submenu("Paste &Special", PASTE_SPECIAL_MENU),
    item("D&elete Notes", CommandId::DeleteNotes),
    separator(),
    submenu("&Insert", INSERT_MENU),
    submenu("&Delete", DELETE_MENU),
    submenu("&Modify", MODIFY_MENU),
    separator(),
    item("&Track Name ...", CommandId::TrackName),
    item("&Lyric ...", CommandId::Lyric),
    separator(),
    item("&Select All", CommandId::SelectAll),
    check("&Zoom", CommandId::Zoom),
};

constexpr MenuItem MOUSE_ACTION_MENU[] = {
    check("&Volume", CommandId::MouseVolume),
    check("Pitch &Wheel", CommandId::MousePitchWheel),
    check("&Mod Wheel", CommandId::MouseModWheel),
};

// Metronome is the only item in the whole table whose check starts set.
constexpr MenuItem MIDI_MENU[] = {
    item("&Play", CommandId::Play),
    item("&Record", CommandId::Record),
    item("&Stop", CommandId::Stop),
    separator(),
    check("&Metronome", CommandId::Metronome, true),
    check("&Align Recording to Beat", CommandId::AlignRecording),
    check("&Echo Midi In", CommandId::EchoMidiIn),
    separator(),
    item("&Tempo ...", CommandId::Tempo),
    item("&Beats Per Measure ...", CommandId::BeatsPerMeasure),
    submenu("M&ouse Action", MOUSE_ACTION_MENU),
    separator(),
    item("Edit &Drums ...", CommandId::EditDrums),
    item("&Select Input ...", CommandId::SelectInput),
    item("Select &Output ...", CommandId::SelectOutput),
    item("Sound &Font ...", CommandId::SoundFont),
};

constexpr MenuItem HELP_MENU[] = {
    item("&Index ...", CommandId::HelpIndex),
    item("&About ...", CommandId::About),
};

constexpr MenuItem MENU_BAR[] = {
    submenu("&File", FILE_MENU),
    submenu("&Edit", EDIT_MENU),
    submenu("&Midi", MIDI_MENU),
    submenu("&Help", HELP_MENU),
};

// One level of a command name: "Paste &Special" -> "paste-special", "&Tempo ..." -> "tempo".
std::string nameWord(std::string_view text) {
  std::string word;
  // gap records that a character other than a letter or digit came since the last one kept; a '-'
  // is written only when another letter or digit follows and the word is not empty, so leading
  // spaces and a trailing " ..." vanish and runs of spaces collapse to one '-'.
  bool gap = false;
  for (const char c : text) {
    // The mnemonic mark is dropped without setting gap, so "U&ndo" stays one word, "undo".
    if (c == '&') continue;
    // The unsigned char cast keeps bytes above 127 out of the negative range that isalnum and
    // tolower do not accept.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      gap = true;
      continue;
    }
    if (gap && !word.empty()) word += '-';
    gap = false;
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return word;
}

void collectNames(std::span<const MenuItem> items, const std::string& prefix,
                  std::vector<CommandName>& names) {
  for (const MenuItem& entry : items) {
    if (entry.kind == MenuItemKind::Separator) continue;
    const std::string path = prefix + nameWord(entry.text);
    if (entry.kind == MenuItemKind::Submenu) {
      // A submenu adds its word and a '/' to the prefix: "Paste &Special" under "edit/" gives
      // "edit/paste-special/" for its children.
      collectNames(entry.children, path + '/', names);
    } else {
      names.push_back({path, entry.id});
    }
  }
}

const MenuItem* findIn(std::span<const MenuItem> items, CommandId id) {
  for (const MenuItem& entry : items) {
    // Only Command items match, so the CommandId::None of separators and submenus is never found;
    // the first match in depth-first order wins.
    if (entry.kind == MenuItemKind::Command && entry.id == id) return &entry;
    if (entry.kind == MenuItemKind::Submenu) {
      if (const MenuItem* found = findIn(entry.children, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

std::span<const MenuItem> mainMenu() {
  // The span views the static array, so it stays valid for the program's lifetime.
  return MENU_BAR;
}

const MenuItem* findMenuItem(CommandId id) {
  return findIn(MENU_BAR, id);
}

std::vector<CommandName> commandNames() {
  std::vector<CommandName> names;
  collectNames(MENU_BAR, {}, names);
  return names;
}

std::optional<CommandId> findCommandByName(std::string_view name) {
  // Each lookup rebuilds the full name list and compares exactly, case included: "edit/undo" is
  // found, "Edit/Undo" is not.
  for (const CommandName& entry : commandNames()) {
    if (entry.name == name) return entry.id;
  }
  return std::nullopt;
}

}  // namespace sonvel
