/*
 * Turns computer-keyboard presses into note messages. initKeyboardTable fills
 * TransportState::keyNote once from a fixed table of virtual-key codes; it must run before any
 * lookup, because an unfilled code reads as note 0, which means no note. keyboardNote adds the
 * octave shift, and startKeyNote and endKeyNote pair each press with its release through
 * HeldKeyNotes. playKeyboardNote sends each message either into the running recording through
 * recordShortMessage or straight to the output on the current channel.
 */
#include "midiio/KeyboardInstrument.h"

#include <utility>

#include "midiio/Recorder.h"
#include "model/TimedMessage.h"

namespace sonvel {

namespace {

struct KeyNote {
  uint8_t key;
  uint8_t note;
};

// By virtual-key code; the key caps are those of a US layout.
constexpr KeyNote KEYBOARD_TABLE[] = {
    // Bottom letter row: white keys Z X C V B N M , . /, black keys S D G H J L ;
    {VK_Z, 36},
    {VK_S, 37},
    {VK_X, 38},
    {VK_D, 39},
    {VK_C, 40},
    {VK_V, 41},
    {VK_G, 42},
    {VK_B, 43},
    {VK_H, 44},
    {VK_N, 45},
    {VK_J, 46},
    {VK_M, 47},
    {VK_COMMA, 48},
    {VK_L, 49},
    {VK_PERIOD, 50},
    {VK_SEMICOLON, 51},
    {VK_SLASH, 52},
    // Top letter row Q to ], black keys on the digit row, and backslash one whole tone up.
    {VK_Q, 53},
    {VK_2, 54},
    {VK_W, 55},
    {VK_3, 56},
    {VK_E, 57},
    {VK_4, 58},
    {VK_R, 59},
    {VK_T, 60},
    {VK_6, 61},
    {VK_Y, 62},
    {VK_7, 63},
    {VK_U, 64},
    {VK_I, 65},
    {VK_9, 66},
    {VK_O, 67},
    {VK_0, 68},
    {VK_P, 69},
    {VK_MINUS, 70},
    {VK_BRACKET_LEFT, 71},
    {VK_BRACKET_RIGHT, 72},
    {VK_BACKSLASH, 74},
};

// Guards every array index: codes outside 0 to VIRTUAL_KEY_COUNT - 1, negative ones included, are
// treated as keys without a note.
bool inTable(int key) {
  return key >= 0 && key < VIRTUAL_KEY_COUNT;
}

void sendKeyboardNoteLive(MidiEngine& engine, int16_t currentChannel, uint32_t message) {
  if (engine.output == nullptr || !engine.outputOpen) return;
  // The mask keeps the upper half of the status and both data bytes, and replaces the channel
  // nibble. For example, 0x403C93 on channel 5 goes out as 0x403C95. Without an open output the
  // note is dropped.
  engine.output->send((message & 0x7FFFF0u) | (static_cast<uint32_t>(currentChannel) & 0x0Fu));
}

}  // namespace

void initKeyboardTable(TransportState& transport) {
  transport.keyDown.fill(0);
  transport.keyNote.fill(0);
  for (const KeyNote& entry : KEYBOARD_TABLE) transport.keyNote[entry.key] = entry.note;
}

int keyboardNote(const TransportState& transport, int key) {
  if (!inTable(key) || transport.keyNote[static_cast<size_t>(key)] == 0) return 0;
  // For example, VK_Q (table note 53) with octaveShift 12 gives 65. Within the ±24 limit, table
  // notes stay between 12 and 98.
  return transport.keyNote[static_cast<size_t>(key)] + transport.octaveShift;
}

void releaseLyricKeys(TransportState& transport) {
  for (int key : {VK_CONTROL, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE}) {
    transport.keyDown[static_cast<size_t>(key)] = 0;
  }
}

bool shiftOctave(TransportState& transport, int key) {
  // Starting from 0, steps of 12 against a limit of 24 allow only -24, -12, 0, 12 and 24. At 24,
  // PageUp returns false.
  if (key == VK_PAGE_UP && transport.octaveShift < OCTAVE_SHIFT_LIMIT) {
    transport.octaveShift += 12;
    return true;
  }
  if (key == VK_PAGE_DOWN && transport.octaveShift > -OCTAVE_SHIFT_LIMIT) {
    transport.octaveShift -= 12;
    return true;
  }
  return false;
}

void startKeyNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                  HeldKeyNotes& held, int16_t currentChannel, int key, uint32_t time) {
  if (!inTable(key)) return;
  const int note = keyboardNote(transport, key);
  // The note is stored even when it is 0, so the release of a key without a note finds 0 and sends
  // nothing.
  held.note[static_cast<size_t>(key)] = static_cast<uint8_t>(note);
  held.take[static_cast<size_t>(key)] = transport.recording ? transport.recordingNumber : 0;
  if (note == 0) return;
  playKeyboardNote(engine, transport, store, currentChannel, note, transport.keyboardVelocity, 0x90,
                   time);
}

void endKeyNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                HeldKeyNotes& held, int16_t currentChannel, int key, uint32_t time) {
  if (!inTable(key)) return;
  // std::exchange reads and clears in one step, so a second key-up for the same key sends nothing.
  const int note = std::exchange(held.note[static_cast<size_t>(key)], uint8_t{0});
  const uint32_t take = std::exchange(held.take[static_cast<size_t>(key)], 0u);
  if (note == 0) return;
  if (transport.recording && take == transport.recordingNumber) {
    playKeyboardNote(engine, transport, store, currentChannel, note, 0, 0x80, time);
  } else {
    // A note started live, or in an earlier recording, is ended live. A take therefore never gets
    // a note-off without its note-on, and the sounding note still stops.
    sendKeyboardNoteLive(engine, currentChannel, packMessage(0x80, static_cast<uint32_t>(note), 0));
  }
}

void playKeyboardNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                      int16_t currentChannel, int note, int velocity, uint32_t status,
                      uint32_t time) {
  // Note and velocity are masked to seven bits, so a value above 127 wraps instead of spilling
  // into the status byte.
  const uint32_t message = packMessage(status, static_cast<uint32_t>(note) & 0x7Fu,
                                       static_cast<uint32_t>(velocity) & 0x7Fu);
  if (transport.recording) {
    recordShortMessage(engine, transport, store.insertBuffer, MIM_DATA, message, time);
    return;
  }
  sendKeyboardNoteLive(engine, currentChannel, message);
}

}  // namespace sonvel
