#include <gtest/gtest.h>

#include <thread>

#include "EngineFixture.h"
#include "app/KeyHandling.h"
#include "midiio/Player.h"
#include "midiio/Recorder.h"
#include "midiio/TickThread.h"
#include "midiio/VirtualKeys.h"

namespace sonvel::test {
namespace {

class RecorderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    startDevices();
    app.transport.metronomeOn = 0;
    app.selection.currentChannel = 9;
  }
  void record(const char* song = "") {
    fill(app.store.songEvents, song);
    clock.now = base;
    recordSong(app, ui);
    output.clear();
  }
  std::string recorded() const { return dump(app.store.insertBuffer); }
};

TEST_F(RecorderTest, ForcesTheChannelAndDropsWhatIsNotAChannelMessage) {
  record();
  EXPECT_TRUE(input.inject(0x403C93, 10));       // note-on on channel 4
  EXPECT_TRUE(input.inject(0x0CE001B3, 20));     // bits above the message and data2's top bit
  EXPECT_TRUE(input.inject(0xFE, 30));           // active sensing
  EXPECT_TRUE(input.inject(0xF8, 40));           // clock
  EXPECT_TRUE(input.inject(0x3C, 50));           // no status byte
  EXPECT_TRUE(input.inject(0x403C90, 60, 964));  // another notification
  EXPECT_TRUE(input.inject(0x003C83, 70, MIM_MOREDATA));
  EXPECT_EQ(recorded(), "10:99 3C 40, 20:B9 01 60, 70:89 3C 00");
  EXPECT_EQ(output.text(), "");  // echo is off
}

TEST_F(RecorderTest, EchoSendsEachRecordedMessageOnTheCurrentChannel) {
  app.transport.echoMidiIn = 1;
  record();
  input.inject(0x403C93, 10);
  input.inject(0xFE, 11);
  EXPECT_EQ(output.text(), "99 3C 40");
}

TEST_F(RecorderTest, RecordingStartsAtZeroWhateverTheCursorAndStartsThePort) {
  app.selection.selectionStart = 12800;  // measure 5
  record("0:90 3C 40");
  EXPECT_EQ(app.transport.baseTime, base);
  EXPECT_EQ(input.starts, 2);  // again at the recording's start, which its stamps count from
  tickAt(5);
  EXPECT_EQ(output.text(), "90 3C 40");
}

TEST_F(RecorderTest, AFullBufferDropsFurtherMessagesWithoutEcho) {
  app.transport.echoMidiIn = 1;
  record();
  for (int i = 0; i < 1030; ++i) input.inject(0x403C90, static_cast<uint32_t>(i));
  EXPECT_EQ(app.store.insertBuffer.count, 1024 - 2);
  EXPECT_EQ(output.sentCount(), 1024u - 2u);
}

TEST_F(RecorderTest, StopAsksToKeepAndYesMerges) {
  record("0:90 30 40, 500:80 30 00");
  input.inject(0x403C90, 100);
  input.inject(0x003C80, 300);
  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  EXPECT_EQ(input.stops, 1);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0], "Done Recording: Do you want to keep the recording?");
  EXPECT_EQ(dump(app.store.songEvents), "0:90 30 40, 100:99 3C 40, 300:89 3C 00, 500:80 30 00");
  EXPECT_EQ(app.transport.recording, 0);
}

// A stop by the flag alone (a lyric key, the drum dialog): the tick stops the port and silences,
// and the question waits for the UI thread.
TEST_F(RecorderTest, TheTickHandsTheKeepQuestionToTheUiThread) {
  record();
  input.inject(0x403C90, 3);
  requestStop(app.transport);
  EXPECT_FALSE(tickAt(5));
  EXPECT_EQ(input.stops, 1);
  EXPECT_EQ(output.text(), silencingText());
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(app.transport.recording, 1);

  ui.yesNoAnswers = {true};
  EXPECT_EQ(posts.drain(), 1);
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(dump(app.store.songEvents), "3:99 3C 40, 5:89 3C 00");  // ended at the stop
  EXPECT_EQ(app.transport.recording, 0);
}

TEST_F(RecorderTest, NoOrNothingRecordedLeavesTheSongAlone) {
  record("0:90 30 40");
  stopSong(app, ui);  // nothing captured: no question
  EXPECT_TRUE(ui.questions.empty());

  record("0:90 30 40");
  input.inject(0x403C90, 100);
  ui.yesNoAnswers = {false};
  stopSong(app, ui);
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(dump(app.store.songEvents), "0:90 30 40");
  EXPECT_EQ(app.transport.recording, 0);
}

TEST_F(RecorderTest, AlignmentSnapsToTheNearerLineOnlyInTheLastQuarter) {
  fill(app.store.insertBuffer,
       "0:90 3C 40, 10:90 3D 40, 60:80 3D 00, 74:90 3E 40, 75:90 3F 40, 124:90 40 40, "
       "174:90 41 40, 175:90 42 40");
  alignRecordingToGrid(app.store.insertBuffer, 100);
  EXPECT_EQ(recorded(),
            "0:90 3C 40, 0:90 3D 40, 0:80 3D 00, 0:90 3E 40, 100:90 3F 40, 100:90 40 40, "
            "100:90 41 40, 200:90 42 40");
}

TEST_F(RecorderTest, AKeptRecordingIsAlignedWhenAsked) {
  app.transport.alignRecording = 1;
  record();
  input.inject(0x403C90, 80);
  input.inject(0x003C80, 180);
  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  EXPECT_EQ(dump(app.store.songEvents), "100:99 3C 40, 200:89 3C 00");
}

TEST_F(RecorderTest, ARecordingThatDoesNotFitIsRefusedWithTheSongFullMessage) {
  record();
  for (int i = 0; i < 600; ++i) input.inject(0x403C90, static_cast<uint32_t>(i));
  fill(app.store.songEvents, "");
  for (int i = 0; i < 600; ++i) app.store.songEvents.appendLimited({i, 0x403090});
  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, songFullMessage(app.store).text);
  EXPECT_EQ(app.store.songEvents.count, 600);
}

// A key held when Record starts stays held: its repeats do nothing and its release ends its
// note at once, outside the recording. A key still held when the recording stops gets its note
// end at the stop time, and its later release is not recorded either.
TEST_F(RecorderTest, KeysHeldAcrossTheStartOrStopOfARecordingLeaveNoStuckNote) {
  app.transport.inputDevice = PC_KEYBOARD_INPUT;
  initKeyboardTable(app.transport);
  HeldKeyNotes held;
  auto press = [&](int key) { keyPressed(app, ui, held, {key, false, false, clock.now}); };
  auto release = [&](int key) { keyReleased(app, held, {key, false, false, clock.now}); };
  clock.now = base - 500;
  press(VK_Z);  // note 36, live
  EXPECT_EQ(output.text(), "99 24 60");
  const int startsBefore = input.starts;
  record();
  EXPECT_EQ(input.starts, startsBefore);
  press(VK_Z);  // its auto-repeat
  clock.now = base + 50;
  press(VK_X);  // note 38, recorded
  clock.now = base + 100;
  release(VK_Z);
  EXPECT_EQ(output.text(), "89 24 00");
  EXPECT_EQ(recorded(), "50:99 26 60");

  clock.now = base + 300;
  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  EXPECT_EQ(dump(app.store.songEvents), "50:99 26 60, 300:89 26 00");
  output.clear();
  clock.now = base + 400;
  release(VK_X);
  EXPECT_EQ(output.text(), "89 26 00");
  EXPECT_EQ(dump(app.store.songEvents), "50:99 26 60, 300:89 26 00");
}

// Notes from a port still held at the stop end there, one end per key; ended ones get none.
TEST_F(RecorderTest, NotesFromAPortStillHeldEndAtTheStopTime) {
  record();
  input.inject(0x403C90, 100);
  input.inject(0x403C90, 150);  // struck again while held
  input.inject(0x403E90, 200);
  input.inject(0x403E80, 250);  // a note-off with a release velocity ends it
  input.inject(0x504090, 260);
  input.inject(0x004090, 270);  // a note-on of velocity 0 ends it
  clock.now = base + 400;
  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  EXPECT_EQ(dump(app.store.songEvents),
            "100:99 3C 40, 150:99 3C 40, 200:99 3E 40, 250:89 3E 40, 260:99 40 50, "
            "270:99 40 00, 400:89 3C 00");
}

// Exit during a recording: first the keep-recording question, then the unsaved changes.
TEST_F(RecorderTest, ExitDuringARecordingAsksToKeepItBeforeAskingToSave) {
  record();
  input.inject(0x403C90, 100);
  input.inject(0x003C80, 200);
  ui.yesNoAnswers = {true};
  ui.saveChangesAnswers = {SaveChangesAnswer::Cancel};
  EXPECT_FALSE(mayCloseSong(app, ui));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.saveChangesQuestions.size(), 1u);
  EXPECT_EQ(dump(app.store.songEvents), "100:99 3C 40, 200:89 3C 00");
  EXPECT_EQ(app.transport.recording, 0);
}

// The port's thread, the UI thread and a real tick thread at once; the thread sanitizer build
// checks that the appends, flags and sends are race-free.
TEST_F(RecorderTest, AppendsFromThePortAndTheWindowInterleaveWhole) {
  ThreadTickDriver realTicks;
  app.engine.ticker = &realTicks;
  app.transport.echoMidiIn = 1;
  record("0:90 30 40");
  std::thread port([this] {
    for (uint32_t i = 0; i < 200; ++i) input.inject(0x403C91, i);
  });
  for (uint32_t i = 0; i < 200; ++i) {
    recordShortMessage(app.engine, app.transport, app.store.insertBuffer, MIM_DATA, 0x403E91, i);
    clock.now = base + i;
  }
  port.join();
  ui.yesNoAnswers = {true};
  stopSong(app, ui);
  EXPECT_EQ(app.transport.playing, 0);
  int fromPort = 0, fromWindow = 0;
  for (const TimedMessage& e : app.store.insertBuffer) {
    if (e.message == 0x403C99) ++fromPort;
    if (e.message == 0x403E99) ++fromWindow;
  }
  EXPECT_EQ(fromPort, 200);
  EXPECT_EQ(fromWindow, 200);
  EXPECT_EQ(app.store.songEvents.count, 403);  // and the two held keys' ends
  app.engine.ticker = &ticker;
}

}  // namespace
}  // namespace sonvel::test
