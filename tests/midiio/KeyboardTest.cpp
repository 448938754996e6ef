// The computer-keyboard instrument: its note table, the octave keys and where its notes go.

#include <gtest/gtest.h>

#include "midiio/KeyboardInstrument.h"
#include "midiio/VirtualKeys.h"
#include "support/EngineFakes.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

// initKeyboardTable must zero every keyDown entry and map 38 keys of two rows to notes 36 to 74,
// one note each, with 73 left out. Keys that are not mapped get note 0.
TEST(KeyboardTableTest, PlaysThirtyEightKeysFromZToBackslash) {
  TransportState transport;
  // Filled with 1 first, so counting zeros shows that the init cleared each entry.
  transport.keyDown.fill(1);
  initKeyboardTable(transport);
  EXPECT_EQ(std::count(transport.keyDown.begin(), transport.keyDown.end(), 0), VIRTUAL_KEY_COUNT);

  struct Key {
    int code;
    int note;
  };
  // The ends of both rows, a black key of each, and keys of the rows that play nothing.
  for (const Key k : {Key{VK_Z, 36}, Key{VK_S, 37}, Key{VK_SLASH, 52}, Key{VK_Q, 53}, Key{VK_2, 54},
                      Key{VK_BRACKET_RIGHT, 72}, Key{VK_BACKSLASH, 74}, Key{VK_A, 0}, Key{VK_5, 0},
                      Key{VK_8, 0}, Key{VK_1, 0}, Key{VK_QUOTE, 0}}) {
    // Printed in hex on failure, so the key code can be read.
    EXPECT_EQ(transport.keyNote[static_cast<size_t>(k.code)], k.note) << std::hex << k.code;
  }
  std::vector<int> notes;
  for (int32_t note : transport.keyNote) {
    if (note != 0) notes.push_back(note);
  }
  std::sort(notes.begin(), notes.end());
  ASSERT_EQ(notes.size(), 38u);
  // Every note from 36 to 74 once, except 73.
  for (size_t i = 0; i < notes.size(); ++i)
    EXPECT_EQ(notes[i], 36 + static_cast<int>(i) + (i >= 37));
}

// shiftOctave moves 12 semitones per key, up to 24 either way, and returns true only when the
// shift changed.
TEST(KeyboardTableTest, OctaveKeysStopAtTwoOctavesEitherWay) {
  TransportState transport;
  initKeyboardTable(transport);
  const int up[] = {12, 24, 24};
  for (int expected : up) {
    shiftOctave(transport, VK_PAGE_UP);
    EXPECT_EQ(transport.octaveShift, expected);
  }
  // At +24, Z gives 36 + 24 = 60 and backslash gives 74 + 24 = 98. The unmapped A and the
  // out-of-range code 300 give 0.
  EXPECT_EQ(keyboardNote(transport, VK_Z), 60);
  EXPECT_EQ(keyboardNote(transport, VK_BACKSLASH), 98);
  EXPECT_EQ(keyboardNote(transport, VK_A), 0);
  EXPECT_EQ(keyboardNote(transport, 300), 0);

  int shifted = 0;
  // From +24, six page-downs move only four times (to 12, 0, -12 and -24); the last two are
  // refused.
  for (int i = 0; i < 6; ++i) shifted += shiftOctave(transport, VK_PAGE_DOWN);
  EXPECT_EQ(shifted, 4);
  EXPECT_EQ(transport.octaveShift, -24);
  EXPECT_EQ(keyboardNote(transport, VK_Z), 12);
  EXPECT_FALSE(shiftOctave(transport, VK_Z));
}

class KeyboardNoteTest : public ::testing::Test {
 protected:
  // Marked open so that key notes go straight to the capture port; the store has room for 64
  // events.
  KeyboardNoteTest() : store(64) {
    engine.output = &port;
    engine.outputOpen = true;
    initKeyboardTable(transport);
  }

  test::CapturePort port;
  MidiEngine engine;
  TransportState transport;
  EventStore store;
  HeldKeyNotes held;
};

// Not recording, so the note goes out live on channel 3 as note 0x24 (36) and nothing is stored.
TEST_F(KeyboardNoteTest, SendsOnTheCurrentChannelAtOnce) {
  startKeyNote(engine, transport, store, held, 3, VK_Z, 500);
  endKeyNote(engine, transport, store, held, 3, VK_Z, 700);
  EXPECT_EQ(port.text(), "93 24 60, 83 24 00");
  EXPECT_EQ(store.insertBuffer.count, 0);
}

// held remembers the note a key started, so the release after a shift ends 0x24, not the shifted
// note.
TEST_F(KeyboardNoteTest, AHeldKeyEndsTheNoteItStartedAfterAnOctaveShift) {
  startKeyNote(engine, transport, store, held, 0, VK_Z, 0);
  shiftOctave(transport, VK_PAGE_UP);
  endKeyNote(engine, transport, store, held, 0, VK_Z, 0);
  // A second release, or a key that started nothing, ends nothing.
  endKeyNote(engine, transport, store, held, 0, VK_Z, 0);
  endKeyNote(engine, transport, store, held, 0, VK_X, 0);
  EXPECT_EQ(port.text(), "90 24 60, 80 24 00");
}

// While recording with echo off, the events are stored at the given song times on channel 9 with
// velocity 100 (0x64) and nothing is sent. Turning echo on sends the next note as well as storing
// it.
TEST_F(KeyboardNoteTest, RecordingStoresSongTimesAndEchoesOnlyWhenAsked) {
  transport.recording = 1;
  transport.recordChannel = 9;
  transport.keyboardVelocity = 100;
  startKeyNote(engine, transport, store, held, 9, VK_C, 250);
  endKeyNote(engine, transport, store, held, 9, VK_C, 400);
  EXPECT_EQ(test::dump(store.insertBuffer), "250:99 28 64, 400:89 28 00");
  EXPECT_EQ(port.text(), "");

  transport.echoMidiIn = 1;
  startKeyNote(engine, transport, store, held, 9, VK_C, 500);
  EXPECT_EQ(port.text(), "99 28 64");
  EXPECT_EQ(store.insertBuffer.count, 3);
}

}  // namespace
}  // namespace sonvel
