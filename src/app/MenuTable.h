#pragma once

#include <span>
#include <string_view>

#include "app/CommandIds.h"

namespace sonvel {

// The main window's menu bar as data, so that the window builds its menus from it and tests
// check the same table. Texts carry their mnemonics ("&File").
enum class MenuItemKind { Command, Separator, Submenu };

struct MenuItem {
  MenuItemKind kind = MenuItemKind::Command;
  std::string_view text;               // empty for a separator
  CommandId id = CommandId::None;      // None for separators and submenus
  bool checkable = false;              // carries a check mark that follows its flag
  bool checkedAtStart = false;         // the flag's value when the program starts
  bool enabled = true;                 // false: shown, but cannot be chosen
  std::span<const MenuItem> children;  // the items of a submenu
};

// The four menus of the bar in order ("&File", "&Edit", "&Midi", "&Help"), each a Submenu.
std::span<const MenuItem> mainMenu();

// The command item with that id anywhere in the menus, or nullptr.
const MenuItem* findMenuItem(CommandId id);

}  // namespace sonvel
