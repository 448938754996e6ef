/*
 * Drives the player through the EngineTest fixture, stepping its tick by hand at set milliseconds
 * after the start and reading what the capture port received. Play first sends one program change
 * per channel. Each tick then sends the events whose time the song time has passed. After the last
 * event, one tick clears playing and the next ends playback with the silencing messages and a
 * posted end task.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "EngineFixture.h"
#include "midiio/Player.h"

namespace sonvel::test {
namespace {

// Expected Play output: program changes C0 to CF in channel order, each carrying that channel's
// program.
std::string programChangesText(const ChannelPrograms& programs) {
  std::string out;
  char buf[16];
  for (int ch = 0; ch < 16; ++ch) {
    std::snprintf(buf, sizeof buf, "%sC%X %02X 00", ch ? ", " : "", ch, programs[ch]);
    out += buf;
  }
  return out;
}

class PlayerTest : public EngineTest {
 protected:
  // The cursor becomes the start point and the clock is set to base, so tickAt(t) is t ms of song
  // time past it. Clearing the output drops the program changes.
  void play(const char* song, int32_t cursor = 0) {
    fill(app.store.songEvents, song);
    app.selection.selectionStart = cursor;
    clock.now = base;
    playSong(app, ui);
    output.clear();
  }
};

TEST_F(PlayerTest, EmptySongSendsProgramChangesThenSilencesTwoTicksLater) {
  startDevices();
  // Channels 0 and 15 get distinct programs, so the text shows that each channel sends its own
  // value.
  app.channelPrograms[0] = 5;
  app.channelPrograms[15] = 127;
  clock.now = base;
  playSong(app, ui);
  EXPECT_EQ(output.text(), programChangesText(app.channelPrograms));
  EXPECT_EQ(app.transport.playing, 1);

  output.clear();
  EXPECT_TRUE(tickAt(5));  // passes the (absent) last event: playing is cleared
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(output.text(), "");
  EXPECT_FALSE(tickAt(10));  // ends playback
  EXPECT_EQ(output.text(), silencingText());

  const int repaints = ui.viewRepaints;
  // Draining runs the one posted end task, which repaints once and asks nothing.
  EXPECT_EQ(posts.drain(), 1);
  EXPECT_EQ(ui.viewRepaints, repaints + 1);
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(PlayerTest, SendsDueEventsAndHoldsThoseAtTheTickTime) {
  startDevices();
  app.transport.metronomeOn = 0;
  play("0:90 3C 40, 10:90 3E 41, 10:90 40 42, 20:80 3C 00");

  tickAt(5);
  EXPECT_EQ(output.text(), "90 3C 40");
  tickAt(10);  // both events at 10 wait: song time equals their time
  EXPECT_EQ(output.text(), "90 3C 40");
  tickAt(15);
  EXPECT_EQ(output.text(), "90 3C 40, 90 3E 41, 90 40 42");
  tickAt(40);  // a late tick sends everything that fell due, and the song ends
  EXPECT_EQ(output.text(), "90 3C 40, 90 3E 41, 90 40 42, 80 3C 00");
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(app.transport.songTime, 40u);
}

TEST_F(PlayerTest, ACursorSkipsEarlierEventsAndOnePastTheEndSendsNothing) {
  startDevices();
  app.transport.metronomeOn = 0;
  play("0:90 3C 40, 500:90 3E 40, 900:80 3E 00", 500);
  tickAt(5);  // song time 505
  EXPECT_EQ(output.text(), "90 3E 40");

  stopPlaybackNow(app);
  // A cursor past the last event sends no note, and playback still takes its two ticks to end.
  play("0:90 3C 40, 500:90 3E 40", 5000);
  EXPECT_TRUE(tickAt(5));
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_FALSE(tickAt(10));
  EXPECT_EQ(output.text(), silencingText());
}

// The first click goes out on the first tick whose song time passes the first beat boundary
// strictly after the start, never at the start itself.
TEST_F(PlayerTest, MetronomeClicksOnTheBeatsAfterTheStart) {
  startDevices();
  struct Case {
    int32_t start;
    uint32_t firstClickAt;
  };
  // The first click waits for the first 800 ms boundary strictly after the start: from 1600 it is
  // 2400, not 1600, and from 1700 it is also 2400. The tick 5 ms past that boundary sends it.
  for (const Case c : {Case{0, 805}, Case{1600, 2405}, Case{1700, 2405}}) {
    SCOPED_TRACE(c.start);
    play("0:90 3C 40, 10000:80 3C 00", c.start);
    uint32_t firstClick = 0;
    int clicks = 0;
    for (uint32_t t = static_cast<uint32_t>(c.start) + 5; t <= 3300; t += 5) {
      // tickAt takes time since the start, so the start is subtracted to reach song time t.
      tickAt(t - static_cast<uint32_t>(c.start));
      const auto sent = output.sent();
      const auto n = std::count(sent.begin(), sent.end(), METRONOME_CLICK);
      if (n > clicks && firstClick == 0) firstClick = t;
      clicks = static_cast<int>(n);
    }
    EXPECT_EQ(firstClick, c.firstClickAt);
    // Clicks then come every 800 ms. From 805 to 3300 that is (3300 - 805 + 5) / 800 + 1 = 4
    // clicks, at 805, 1605, 2405 and 3205.
    EXPECT_EQ(clicks, (3300 - static_cast<int>(c.firstClickAt) + 5) / 800 + 1);
    stopPlaybackNow(app);
  }
}

// Stop ends at once: the silence is sent and no tick is left running, so the later posted end has
// nothing to do.
TEST_F(PlayerTest, StopWaitsForTheEndAndLeavesNoTickRunning) {
  startDevices();
  app.transport.metronomeOn = 0;
  play("0:90 3C 40, 5000:80 3C 00");
  tickAt(5);
  output.clear();
  stopSong(app, ui);
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_FALSE(ticker.running());
  EXPECT_EQ(output.text(), silencingText());
  EXPECT_EQ(posts.drain(), 1);  // the posted end finds its work done
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(PlayerTest, PlayWhilePlayingRestartsWithOneTick) {
  startDevices();
  app.transport.metronomeOn = 0;
  play("0:90 3C 40, 5000:80 3C 00");
  tickAt(5);
  app.transport.playing = 0;  // what every command does first
  // The restart reads the clock again, so baseTime moves to base + 100 and the ticker is started a
  // second time.
  clock.now = base + 100;
  playSong(app, ui);
  EXPECT_EQ(ticker.starts, 2);
  EXPECT_TRUE(ticker.running());
  EXPECT_EQ(app.transport.playing, 1);
  EXPECT_EQ(app.transport.baseTime, base + 100);
}

TEST_F(PlayerTest, WhileRecordingPlaybackRunsPastTheEndWithClicks) {
  startDevices();
  fill(app.store.songEvents, "0:90 3C 40");
  clock.now = base;
  recordSong(app, ui);
  output.clear();
  // Every tick keeps running past the only event, and the one click inside 1000 ms is sent after
  // it.
  for (uint32_t t = 5; t <= 1000; t += 5) ASSERT_TRUE(tickAt(t));
  EXPECT_EQ(app.transport.playing, 1);
  EXPECT_EQ(output.text(), "90 3C 40, 99 25 60");
}

TEST_F(PlayerTest, NothingPlaysWithoutDevices) {
  // With the output failed at start-up, neither Play nor Record starts a tick or sends anything.
  output.openResult = false;
  startDevices();
  playSong(app, ui);
  recordSong(app, ui);
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(ticker.starts, 0);
  EXPECT_EQ(output.sentCount(), 0u);
}

TEST_F(PlayerTest, PlayLineStartsAtTheRowOfTheCursor) {
  startDevices();
  app.view.zoomed = 1;
  play("0:90 3C 40, 5000:80 3C 00", 1000);  // step 10, four rows per step
  EXPECT_EQ(app.view.playLineY, 32 + 40);
  stopPlaybackNow(app);
  play("0:90 3C 40, 99000:80 3C 00", 90000);  // far below the view
  EXPECT_EQ(app.view.playLineY, VIEW_BOTTOM);
}

TEST_F(PlayerTest, AuditionPlaysThePatternSongWithoutProgramChanges) {
  startDevices();
  app.transport.metronomeOn = 0;
  // A hit of velocity 100 (0x64), with songPattern set to "0", comes out as 99 24 64. No program
  // changes precede it.
  app.drumBank.drumPatterns[0].grid[0][9] = 100;
  std::strcpy(app.drumBank.songPattern, "0");
  clock.now = base;
  auditionPatternSong(app, ui);
  tickAt(5);
  EXPECT_EQ(output.text(), "99 24 64");
  auditionPatternSong(app, ui);  // ignored while playing
  EXPECT_EQ(ticker.starts, 1);
}

}  // namespace
}  // namespace sonvel::test
