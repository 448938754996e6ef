// Key sequences through the key handling: notes, octave keys, the editing keys, the Ctrl keys,
// recording, a MIDI port as the input, and playback going on beside the editing keys.

#include <gtest/gtest.h>

#include "app/KeyHandling.h"
#include "edit/Clipboard.h"
#include "midiio/Player.h"
#include "midiio/VirtualKeys.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel {
namespace {

using test::dump;
using test::fill;

// Each test starts with the PC keyboard as the input and an open capture port, so port.text()
// lists every MIDI message sent, in order.
class KeyHandlingTest : public ::testing::Test {
 protected:
  KeyHandlingTest() : app(256) {
    app.engine.output = &port;
    app.engine.outputOpen = true;
    app.transport.inputDevice = PC_KEYBOARD_INPUT;
    initKeyboardTable(app.transport);
  }

  // The clock matters only while recording, where it times the recorded note against
  // transport.baseTime.
  void press(int key, bool shift = false, bool ctrl = false, uint32_t clock = 0) {
    keyPressed(app, ui, held, KeyStroke{key, shift, ctrl, clock});
  }
  // keyReleased receives no user interface, so a release can neither open a dialog nor repaint.
  void release(int key, bool shift = false, bool ctrl = false, uint32_t clock = 0) {
    keyReleased(app, held, KeyStroke{key, shift, ctrl, clock});
  }
  void tap(int key, bool shift = false, bool ctrl = false) {
    press(key, shift, ctrl);
    release(key, shift, ctrl);
  }
  // A song on channel 0 with its notes selected over 0-3200 and the whole key range.
  void selectedSong(const char* text) {
    fill(app.store.songEvents, text);
    app.selection = Selection{0, 3200, 0, PITCH_AXIS_WIDTH, 0};
    // This must follow the new selection so that the store's selected notes match it; the editing
    // keys act on those notes.
    selectInRectangle(app.store, app.selection);
  }

  test::CapturePort port;
  test::FakeUserInterface ui;
  AppState app;
  // Shared by every press and release, so auto-repeat presses send no new note and a release still
  // sends its key's note-off after Ctrl or the input changes.
  HeldKeyNotes held;
};

TEST_F(KeyHandlingTest, AHeldKeyPlaysOnceAndItsReleaseEndsTheNote) {
  press(VK_Z);
  press(VK_Z);  // auto-repeat
  press(VK_Z);
  release(VK_Z);
  release(VK_Z);
  // Z sends key 0x24 at velocity 0x60 on channel 9; the two repeat presses and the second release
  // add nothing.
  EXPECT_EQ(port.text(), "99 24 60, 89 24 00");
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(KeyHandlingTest, OctaveKeysShiftTheWholeKeyboard) {
  // Three taps reach only 24, and five down taps from 24 stop at -24, so the shift moves in steps
  // of 12 within ±24.
  for (int i = 0; i < 3; ++i) tap(VK_PAGE_UP);
  EXPECT_EQ(app.transport.octaveShift, 24);
  tap(VK_Z);
  tap(VK_BACKSLASH);
  // Z now sends 0x3C, which is 0x24 raised by the shift of 24.
  EXPECT_EQ(port.text(), "99 3C 60, 89 3C 00, 99 62 60, 89 62 00");
  for (int i = 0; i < 5; ++i) tap(VK_PAGE_DOWN);
  EXPECT_EQ(app.transport.octaveShift, -24);
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(KeyHandlingTest, CtrlKeysPlayNothingAndRunTheClipboard) {
  selectedSong("1000:90 3C 40, 1400:80 3C 00");
  press(VK_CONTROL, false, true);
  press(VK_C, false, true);
  release(VK_C, false, true);
  press(VK_A, false, true);  // no Ctrl action: nothing, no repaint
  release(VK_A, false, true);
  release(VK_CONTROL);
  // C plays no note with Ctrl held; its release still sends C's note-off (note 40).
  EXPECT_EQ(port.text(), "80 28 00");
  EXPECT_EQ(dump(app.store.clipboard), "1000:90 3C 40, 1400:80 3C 00");
  // One repaint so far: from Ctrl+C, not from Ctrl+A.
  EXPECT_EQ(ui.viewRepaints, 1);

  tap(VK_X, false, true);
  EXPECT_EQ(dump(app.store.songEvents), "");
  // With the start moved to 200, the paste lands 200 later than the copied times: 1000 becomes
  // 1200.
  app.selection.selectionStart = 200;
  tap(VK_V, false, true);
  EXPECT_EQ(dump(app.store.songEvents), "1200:90 3C 40, 1600:80 3C 00");
  // Copy, cut and paste each repainted once.
  EXPECT_EQ(ui.viewRepaints, 3);
  EXPECT_EQ(port.text(), "80 28 00, 80 26 00, 80 29 00");  // the releases of C, X and V
}

struct EditCase {
  const char* name;
  int key;
  bool shift;
  const char* song;
  int32_t left;  // selectionLeft
  const char* expected;
};

TEST_F(KeyHandlingTest, EditingKeysChangeTheSelectedNotes) {
  // Down moves a note 100 later and Up 100 earlier. Shift+Up and Shift+Down shorten or lengthen it
  // by 100, so an end at 1150 becomes 1050 or 1250. Right raises the key by one, while Shift+Left
  // on key 0 changes nothing. Insert at left 420 writes a note at 500, and Shift+Insert writes
  // only a note-off, whose key differs between 423 and 424.
  const EditCase cases[] = {
      {"Down", VK_DOWN, false, "1000:90 3C 40, 1400:80 3C 00", 0, "1100:90 3C 40, 1500:80 3C 00"},
      {"Up", VK_UP, false, "1000:90 3C 40, 1400:80 3C 00", 0, "900:90 3C 40, 1300:80 3C 00"},
      {"Shift+Up", VK_UP, true, "1000:90 3C 40, 1150:80 3C 00", 0, "1000:90 3C 40, 1050:80 3C 00"},
      {"Shift+Down", VK_DOWN, true, "1000:90 3C 40, 1150:80 3C 00", 0,
       "1000:90 3C 40, 1250:80 3C 00"},
      {"Right", VK_RIGHT, false, "1000:90 3C 40, 1400:80 3C 00", 0, "1000:90 3D 40, 1400:80 3D 00"},
      {"Left at 0", VK_LEFT, true, "1000:90 00 40, 1400:80 00 00", 0,
       "1000:90 00 40, 1400:80 00 00"},
      {"Insert", VK_INSERT, false, "", 420, "500:90 3C 60, 500:80 3C 00"},
      {"Shift+Insert 423", VK_INSERT, true, "", 423, "500:80 3C 00"},
      {"Shift+Insert 424", VK_INSERT, true, "", 424, "500:80 3D 00"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh AppState per case keeps one case's edits out of the next; held and port stay shared,
    // so the port must remain empty across all cases.
    AppState fresh(256);
    fresh.transport.inputDevice = PC_KEYBOARD_INPUT;
    fresh.engine.output = &port;
    fresh.engine.outputOpen = true;
    initKeyboardTable(fresh.transport);
    fill(fresh.store.songEvents, c.song);
    // A left of 0 selects 0-3200 over the whole key range; any other value selects the single
    // point at time 500 and that left position.
    fresh.selection = c.left == 0 ? Selection{0, 3200, 0, PITCH_AXIS_WIDTH, 0}
                                  : Selection{500, 500, c.left, c.left, 0};
    selectInRectangle(fresh.store, fresh.selection);
    test::FakeUserInterface freshUi;
    keyPressed(fresh, freshUi, held, KeyStroke{c.key, c.shift, false, 0});
    keyReleased(fresh, held, KeyStroke{c.key, c.shift, false, 0});
    EXPECT_EQ(dump(fresh.store.songEvents), c.expected);
    EXPECT_EQ(freshUi.viewRepaints, 1);
  }
  EXPECT_EQ(port.text(), "");  // no editing key has a note
}

TEST_F(KeyHandlingTest, DuringARecordingOnlyNotesAndOctavesAct) {
  selectedSong("1000:90 3C 40, 1400:80 3C 00");
  app.transport.recording = 1;
  app.transport.recordChannel = 0;
  app.transport.baseTime = 1000;
  tap(VK_DOWN);
  tap(VK_INSERT);
  tap(VK_C, false, true);
  tap(VK_HOME, false, true);
  tap(VK_PAGE_UP);
  // Recorded at clock minus baseTime: 1250 - 1000 = 250 and 1400 - 1000 = 400, with key 0x30,
  // which is 0x24 plus the octave shift of 12.
  press(VK_Z, false, false, 1250);
  release(VK_Z, false, false, 1400);
  EXPECT_EQ(dump(app.store.songEvents), "1000:90 3C 40, 1400:80 3C 00");
  EXPECT_EQ(app.store.clipboard.count, 0);
  EXPECT_TRUE(ui.textDialogTitles.empty());
  EXPECT_EQ(app.transport.octaveShift, 12);
  EXPECT_EQ(dump(app.store.insertBuffer), "250:90 30 60, 400:80 30 00");
  EXPECT_EQ(port.text(), "");  // Echo Midi In is off
  EXPECT_EQ(ui.viewRepaints, 0);
}

TEST_F(KeyHandlingTest, WithAPortAsTheInputKeysDoNothing) {
  selectedSong("1000:90 3C 40, 1400:80 3C 00");
  press(VK_X);  // held while the input changes
  // Any device other than PC_KEYBOARD_INPUT, here 0, makes the note, editing, Ctrl and octave keys
  // do nothing.
  app.transport.inputDevice = 0;
  tap(VK_Z);
  tap(VK_DOWN);
  tap(VK_C, false, true);
  tap(VK_PAGE_UP);
  EXPECT_EQ(dump(app.store.songEvents), "1000:90 3C 40, 1400:80 3C 00");
  EXPECT_EQ(app.transport.octaveShift, 0);
  EXPECT_EQ(app.store.clipboard.count, 0);
  EXPECT_EQ(ui.viewRepaints, 0);
  // The key held from before still ends its note.
  release(VK_X);
  EXPECT_EQ(port.text(), "90 26 60, 80 26 00");
}

TEST_F(KeyHandlingTest, LyricKeysLetGoOfTheHeldKeysBeforeTheirDialog) {
  selectedSong("1000:90 3C 40, 1400:80 3C 00");
  press(VK_CONTROL, false, true);
  press(VK_INSERT, false, true);
  // The dialog took the releases: the same keys act again without being released here.
  press(VK_CONTROL, false, true);
  press(VK_INSERT, false, true);
  // Two dialogs opened, so the second Ctrl+Insert was not treated as an auto-repeat of a key still
  // held.
  ASSERT_EQ(ui.textDialogTitles.size(), 2u);
  EXPECT_EQ(ui.textDialogTitles[0], "Edit Lyric");
  // Each Insert placed a lyric at 1000, the first note at or after selection start 0.
  EXPECT_EQ(app.store.lyricList.size(), 2);
  EXPECT_EQ(app.store.lyricList.head()->time, 1000);
  EXPECT_EQ(port.text(), "");
}

TEST_F(KeyHandlingTest, EditingKeysLeaveTheRunningPlayerOnItsOwnCopy) {
  test::DrivenClock clock;
  test::ManualTickDriver ticker;
  test::QueuePost post;
  app.engine.clock = &clock;
  app.engine.ticker = &ticker;
  app.engine.uiPost = &post;
  app.transport.metronomeOn = 0;
  selectedSong("1000:90 3C 40, 1400:80 3C 00");
  // Playback reads this copy, so the later edits to songEvents do not reach the player.
  copySongToPlayBuffer(app.store);
  startPlayback(app.engine, app.transport, app.store, app.timing, 0);

  tap(VK_DOWN);
  tap(VK_DOWN);
  // Two Down taps move the note 200 later.
  EXPECT_EQ(dump(app.store.songEvents), "1200:90 3C 40, 1600:80 3C 00");
  EXPECT_EQ(app.transport.playing, 1);
  // At 1050 the original note-on at 1000 is due, while the moved one at 1200 is not.
  clock.now = 1050;
  ticker.step();
  EXPECT_EQ(port.text(), "90 3C 40");  // the note as it was when Play started
}

}  // namespace
}  // namespace sonvel
