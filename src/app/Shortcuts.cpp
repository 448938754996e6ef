/*
 * Holds the shortcut table in a constexpr array and hands out a span over it, so entries keep
 * their order; Redo appears twice, with Ctrl+Shift+Z first.
 */
#include "app/Shortcuts.h"

namespace sonvel {
namespace {

constexpr Shortcut SHORTCUTS[] = {
    {CommandId::New, "Ctrl+N", true},        {CommandId::Open, "Ctrl+O", true},
    {CommandId::Save, "Ctrl+S", false},      {CommandId::SaveAs, "Ctrl+Shift+S", false},
    {CommandId::Exit, "Ctrl+Q", false},      {CommandId::Undo, "Ctrl+Z", true},
    {CommandId::Redo, "Ctrl+Shift+Z", true}, {CommandId::Redo, "Ctrl+Y", true},
    {CommandId::DeleteNotes, "Del", true},   {CommandId::Play, "Space", false},
};

}  // namespace

std::span<const Shortcut> shortcuts() {
  return SHORTCUTS;
}

}  // namespace sonvel
