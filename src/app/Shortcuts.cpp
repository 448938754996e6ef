#include "app/Shortcuts.h"

namespace sonvel {
namespace {

// File > Save joins this table with its command (Ctrl+S).
constexpr Shortcut SHORTCUTS[] = {
    {CommandId::New, "Ctrl+N", true},           {CommandId::Open, "Ctrl+O", true},
    {CommandId::SaveAs, "Ctrl+Shift+S", false}, {CommandId::Exit, "Ctrl+Q", false},
    {CommandId::Undo, "Ctrl+Z", true},          {CommandId::Redo, "Ctrl+Shift+Z", true},
    {CommandId::Redo, "Ctrl+Y", true},          {CommandId::DeleteNotes, "Del", true},
    {CommandId::Play, "Space", false},
};

}  // namespace

std::span<const Shortcut> shortcuts() {
  return SHORTCUTS;
}

}  // namespace sonvel
