#pragma once

// The computer keyboard played as a piano of 38 keys: the note table by virtual-key code (the
// codes of a US layout), the octave keys, and the note messages of the keys. UI thread only.

#include <array>
#include <cstdint>

#include "midiio/MidiEngine.h"
#include "midiio/TransportState.h"
#include "midiio/VirtualKeys.h"
#include "model/EventStore.h"

namespace sonvel {

inline constexpr int OCTAVE_SHIFT_LIMIT = 24;  // semitones either way

// The note each held key started, 0 for none. A key's release ends that note, even when
// PageUp or PageDown changed the octave while it was held (otherwise the first note would
// sound on and a recording would get the end of another key), and a key that started no note
// (pressed with Ctrl held) sends no note-off.
// A key held when a recording starts ends its note outside the recording: take holds the
// recording (TransportState::recordingNumber) each note went into, 0 for a note played live.
struct HeldKeyNotes {
  std::array<uint8_t, VIRTUAL_KEY_COUNT> note{};
  std::array<uint32_t, VIRTUAL_KEY_COUNT> take{};
};

// Program start: clears every keyDown entry and fills keyNote: the bottom letter row plays 36
// to 52 (black keys on the home row), the top letter row 53 to 74 (black keys on the digits);
// backslash plays 74, and 73 has no key. Every other code has note 0.
void initKeyboardTable(TransportState& transport);

// The note key plays now: its table note plus octaveShift; 0 for a code outside the table.
int keyboardNote(const TransportState& transport, int key);

// The lyric commands may open the modal text dialog, which takes the releases of the keys held
// now (Ctrl, Home, the arrows, Insert, Delete); their entries are let go first so that they act
// again next time.
void releaseLyricKeys(TransportState& transport);

// PageUp adds an octave up to +24, PageDown takes one away down to -24. True when the shift
// changed; false at the limit and for every other key.
bool shiftOctave(TransportState& transport, int key);

// Key-down of key at song time `time` (ms): a note-on of the key's note with keyboardVelocity,
// remembered in held. Nothing for a key without a note.
void startKeyNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                  HeldKeyNotes& held, int16_t currentChannel, int key, uint32_t time);
// Key-up: the note-off (velocity 0) of the note the key started, which is then forgotten.
// Nothing when the key started no note. It is recorded only when its note-on went into the
// running recording; otherwise it is sent at once on currentChannel, so that no note sticks.
void endKeyNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                HeldKeyNotes& held, int16_t currentChannel, int key, uint32_t time);

// One note message of the keyboard: status 0x90 or 0x80, note 0-127, velocity 0-127. While a
// recording runs it goes through recordShortMessage at song time `time` (which forces the
// recording's channel and echoes it only when Echo Midi In is on); otherwise it is sent at once
// on currentChannel.
void playKeyboardNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                      int16_t currentChannel, int note, int velocity, uint32_t status,
                      uint32_t time);

}  // namespace sonvel
