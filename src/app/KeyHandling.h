#pragma once

// What a key does while the computer keyboard is the input: note keys play (and record), PageUp
// and PageDown shift the octave, the arrow and Insert keys edit the selection, Ctrl+C, Ctrl+X
// and Ctrl+V copy, cut and paste, and Ctrl with Home, the arrows, Insert and Delete run the
// lyric commands. With a MIDI input port as the input no key does anything. UI thread only.

#include <cstdint>

#include "app/AppState.h"
#include "app/UserInterface.h"
#include "midiio/KeyboardInstrument.h"

namespace sonvel {

// One key press or release as the window saw it.
struct KeyStroke {
  int virtualKey = 0;    // the key's code by its place on a US layout (midiio/VirtualKeys.h)
  bool shift = false;    // Shift held at the key
  bool ctrl = false;     // Ctrl held at the key
  uint32_t clockMs = 0;  // the player's clock when the key arrived
};

// Key-down. A key already held acts once: its auto-repeats do nothing. A note key sounds unless
// Ctrl is held; during a recording only the note and octave keys act. Every editing action
// ends with a repaint of the view. Editing keys do not stop playback: the player plays its own
// copy of the song, so they change what the next Play plays.
void keyPressed(AppState& app, UserInterface& ui, HeldKeyNotes& held, const KeyStroke& stroke);

// Key-up: a held key is released and ends the note it started. A key held while the input
// choice became a MIDI port is still released.
void keyReleased(AppState& app, HeldKeyNotes& held, const KeyStroke& stroke);

// Lets go of every held key as keyReleased does, each ending its note: the window lost the
// keyboard, so their releases will go elsewhere. Otherwise a note would sound on and its key
// would ignore its next press as an auto-repeat.
void releaseAllKeys(AppState& app, HeldKeyNotes& held, uint32_t clockMs);

}  // namespace sonvel
