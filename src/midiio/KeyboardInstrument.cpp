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
    {0x5A, 36},
    {0x53, 37},
    {0x58, 38},
    {0x44, 39},
    {0x43, 40},
    {0x56, 41},
    {0x47, 42},
    {0x42, 43},
    {0x48, 44},
    {0x4E, 45},
    {0x4A, 46},
    {0x4D, 47},
    {0xBC, 48},
    {0x4C, 49},
    {0xBE, 50},
    {0xBA, 51},
    {0xBF, 52},
    // Top letter row Q to ], black keys on the digit row, and backslash one whole tone up.
    {0x51, 53},
    {0x32, 54},
    {0x57, 55},
    {0x33, 56},
    {0x45, 57},
    {0x34, 58},
    {0x52, 59},
    {0x54, 60},
    {0x36, 61},
    {0x59, 62},
    {0x37, 63},
    {0x55, 64},
    {0x49, 65},
    {0x39, 66},
    {0x4F, 67},
    {0x30, 68},
    {0x50, 69},
    {0xBD, 70},
    {0xDB, 71},
    {0xDD, 72},
    {0xDC, 74},
};

bool inTable(int key) {
  return key >= 0 && key < 256;
}

void sendKeyboardNoteLive(MidiEngine& engine, int16_t currentChannel, uint32_t message) {
  if (engine.output == nullptr || !engine.outputOpen) return;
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
  return transport.keyNote[static_cast<size_t>(key)] + transport.octaveShift;
}

void releaseLyricKeys(TransportState& transport) {
  for (int key : {VK_CONTROL, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE}) {
    transport.keyDown[static_cast<size_t>(key)] = 0;
  }
}

bool shiftOctave(TransportState& transport, int key) {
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
  held.note[static_cast<size_t>(key)] = static_cast<uint8_t>(note);
  held.take[static_cast<size_t>(key)] = transport.recording ? transport.recordingNumber : 0;
  if (note == 0) return;
  playKeyboardNote(engine, transport, store, currentChannel, note, transport.keyboardVelocity, 0x90,
                   time);
}

void endKeyNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                HeldKeyNotes& held, int16_t currentChannel, int key, uint32_t time) {
  if (!inTable(key)) return;
  const int note = std::exchange(held.note[static_cast<size_t>(key)], uint8_t{0});
  const uint32_t take = std::exchange(held.take[static_cast<size_t>(key)], 0u);
  if (note == 0) return;
  if (transport.recording && take == transport.recordingNumber) {
    playKeyboardNote(engine, transport, store, currentChannel, note, 0, 0x80, time);
  } else {
    sendKeyboardNoteLive(engine, currentChannel, packMessage(0x80, static_cast<uint32_t>(note), 0));
  }
}

void playKeyboardNote(MidiEngine& engine, TransportState& transport, EventStore& store,
                      int16_t currentChannel, int note, int velocity, uint32_t status,
                      uint32_t time) {
  const uint32_t message = packMessage(status, static_cast<uint32_t>(note) & 0x7Fu,
                                       static_cast<uint32_t>(velocity) & 0x7Fu);
  if (transport.recording) {
    recordShortMessage(engine, transport, store.insertBuffer, MIM_DATA, message, time);
    return;
  }
  sendKeyboardNoteLive(engine, currentChannel, message);
}

}  // namespace sonvel
