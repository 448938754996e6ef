#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// A command's name is its menu path: each level's text in lower case, without the mnemonic mark
// and the trailing " ...", words joined by '-' and levels by '/' ("edit/paste-special/transpose").
// Scripts name commands this way, so a command gets its name from the menus the moment it has
// a menu item.
struct CommandName {
  std::string name;
  CommandId id = CommandId::None;
};

// Every command item of the menus with its name, in menu order.
std::vector<CommandName> commandNames();

// The command item with that name, if any.
std::optional<CommandId> findCommandByName(std::string_view name);

}  // namespace sonvel
