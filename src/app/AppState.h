#pragma once

#include "app/DrumEditorState.h"
#include "app/ShellState.h"
#include "app/SongDocument.h"
#include "app/ViewState.h"
#include "drums/DrumBank.h"
#include "midiio/MidiEngine.h"
#include "midiio/TransportState.h"
#include "model/EventStore.h"
#include "model/Selection.h"
#include "model/SongTiming.h"

namespace sonvel {

// Every record of the running program, created once by main (or by a test or the CLI).
// Operations take the records they need by reference; nothing reaches a global.
struct AppState {
  // The program's start-up state: an empty song of the given capacity with default timing and
  // track names, and the drum bank's start-up values. The window, sonvel-cli and the tests all
  // start here, so they cannot drift apart.
  explicit AppState(int32_t capacity = DEFAULT_CAPACITY);

  EventStore store;
  SongTiming timing;
  Selection selection;
  ChannelPrograms channelPrograms{};
  DrumBank drumBank{};
  ViewState view;
  DrumEditorState drumEditor;
  TransportState transport;
  MidiEngine engine;       // the ports and the player's and recorder's runtime
  ShellState shell;        // remembered paths, the random sequence, the Volume Pattern sliders
  DocumentState document;  // the song's file and whether it changed since
};

}  // namespace sonvel
