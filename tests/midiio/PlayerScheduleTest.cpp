// When the playing thread wakes: at each event's and click's due time, to the microsecond,
// never more than one tick period apart, and at once for Stop.

#include <gtest/gtest.h>

#include <thread>

#include "EngineFixture.h"
#include "midiio/Player.h"
#include "midiio/TickThread.h"

namespace sonvel::test {
namespace {

using std::chrono::microseconds;

// A clock the test sets to the microsecond.
class MicroClock : public Clock {
 public:
  uint32_t nowMs() const override { return static_cast<uint32_t>(us / 1000); }
  uint64_t nowUs() const override { return us; }
  std::atomic<uint64_t> us{0};
};

class PlayerScheduleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app.engine.clock = &microClock;
    startDevices();
  }
  void play(const char* song) {
    fill(app.store.songEvents, song);
    microClock.us = startUs;
    playSong(app, ui);
    output.clear();
  }
  // Runs one tick at t us of song time; returns the wait it asked for, in us (-1: none).
  int64_t tickAtUs(uint64_t t) {
    microClock.us = startUs + t;
    ticker.step();
    return ticker.lastWait ? ticker.lastWait->count() : -1;
  }

  static constexpr uint64_t startUs = 7'000'123;  // not on a millisecond
  MicroClock microClock;
};

TEST_F(PlayerScheduleTest, WaitsUntilJustPastTheNextEventOrClick) {
  struct Step {
    uint64_t atUs;
    int64_t waitUs;
    const char* sentSoFar;
  };
  app.transport.metronomeOn = 1;  // clicks at 800, 1600, ... ms
  play("2:90 3C 40, 2:90 3E 40, 4:80 3C 00, 900:80 3E 00");
  const char* chord = "90 3C 40, 90 3E 40";
  const char* toFour = "90 3C 40, 90 3E 40, 80 3C 00";
  const char* click = "90 3C 40, 90 3E 40, 80 3C 00, 99 25 60";
  const char* all = "90 3C 40, 90 3E 40, 80 3C 00, 99 25 60, 80 3E 00";
  const Step steps[] = {
      {0, 2001, ""},              // the chord at 2 ms is sent 1 us after it falls due
      {2000, 1, ""},              // at exactly its time it waits one microsecond more
      {2001, 2000, chord},        // then until the next event
      {4500, 100'000, toFour},    // far away: the longest wait of a playback
      {797'400, 2601, toFour},    // the click at 800 ms
      {800'001, 100'000, click},  //
      {899'500, 501, click},      //
      {900'001, 5000, all},       // the last event: playing ends one period later
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.atUs);
    EXPECT_EQ(tickAtUs(s.atUs), s.waitUs);
    EXPECT_EQ(output.text(), s.sentSoFar);
  }
  EXPECT_EQ(app.transport.playing, 0);
  EXPECT_EQ(tickAtUs(905'001), -1);
}

// After a stall the clicks that fell behind go out one per period, not in a burst; events that
// fell due all go out at once.
TEST_F(PlayerScheduleTest, AfterAStallClicksCatchUpOnePerPeriod) {
  app.transport.metronomeOn = 1;
  play("100:90 3C 40, 1500:80 3C 00, 9000:90 30 40");
  EXPECT_EQ(tickAtUs(2'500'000), 5000);  // clicks at 800, 1600 and 2400 ms are behind
  EXPECT_EQ(output.text(), "99 25 60, 90 3C 40, 80 3C 00");
  EXPECT_EQ(tickAtUs(2'505'000), 5000);
  EXPECT_EQ(tickAtUs(2'510'000), 100'000);
  EXPECT_EQ(tickAtUs(3'198'000), 2001);  // caught up: the click at 3200 ms is ahead
  EXPECT_EQ(output.text(), "99 25 60, 90 3C 40, 80 3C 00, 99 25 60, 99 25 60");
}

// A recording stamps mouse-made messages with the song time of the latest tick: it never waits
// longer than a period.
TEST_F(PlayerScheduleTest, WhileRecordingTheWaitIsAtMostOnePeriod) {
  fill(app.store.songEvents, "9000:90 3C 40");
  microClock.us = startUs;
  recordSong(app, ui);
  EXPECT_EQ(tickAtUs(1'000), 5000);
  EXPECT_EQ(tickAtUs(3'000), 5000);
  EXPECT_EQ(app.transport.songTime, 3u);
}

// The song time and the base time of keyboard stamps stay in milliseconds of the same clock.
TEST_F(PlayerScheduleTest, SongTimeCountsFromTheStartToTheMicrosecond) {
  play("10:90 3C 40, 5000:80 3C 00");
  EXPECT_EQ(app.transport.baseTime, 7000u);
  tickAtUs(10'999);
  EXPECT_EQ(app.transport.songTime, 10u);
  EXPECT_EQ(output.text(), "90 3C 40");
}

// A port that keeps each message's due time.
class TimedPort : public CapturePort {
 public:
  void sendAt(uint32_t message, uint64_t dueUs) override {
    send(message);
    due.push_back(dueUs);
  }
  std::vector<uint64_t> due;
};

// A timed port learns when each event and click fell due, however late the tick that sends it.
TEST_F(PlayerScheduleTest, EventsAndClicksCarryTheirDueTimes) {
  TimedPort timed;
  app.engine.output = &timed;
  app.transport.metronomeOn = 1;
  play("2:90 3C 40, 799:80 3C 00, 803:90 3E 40, 900:80 3E 00");
  timed.clear();  // the program changes of Play
  tickAtUs(4'500);
  tickAtUs(805'000);  // late for the event at 799, the click at 800 and the event at 803
  EXPECT_EQ(timed.text(), "90 3C 40, 99 25 60, 80 3C 00, 90 3E 40");
  EXPECT_EQ(timed.due, (std::vector<uint64_t>{startUs + 2'000, startUs + 800'000, startUs + 799'000,
                                              startUs + 803'000}));
  stopPlaybackNow(app);
  app.engine.output = &output;
}

// The real thread: everything is sent, in song order, and playback ends by itself; Stop cuts a
// long wait short (a thread that slept on would keep this test from ending).
TEST_F(PlayerScheduleTest, TheRealThreadSendsInOrderAndWakesForStop) {
  SteadyClock steady;
  ThreadTickDriver thread;
  app.engine.clock = &steady;
  app.engine.ticker = &thread;
  app.transport.metronomeOn = 0;
  fill(app.store.songEvents, "0:90 3C 40, 1:90 3E 40, 1:90 40 40, 3:80 3C 00, 3:80 3E 00");
  playSong(app, ui);
  while (app.transport.playing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  thread.join();
  EXPECT_EQ(output.text(),
            "C0 00 00, C1 00 00, C2 00 00, C3 00 00, C4 00 00, C5 00 00, "
            "C6 00 00, C7 00 00, C8 00 00, C9 00 00, CA 00 00, CB 00 00, "
            "CC 00 00, CD 00 00, CE 00 00, CF 00 00, "
            "90 3C 40, 90 3E 40, 90 40 40, 80 3C 00, 80 3E 00, " +
                silencingText());

  std::atomic<int> calls{0};
  thread.start([&]() -> TickWait {
    if (++calls > 1) return std::nullopt;
    return std::chrono::hours(1);
  });
  while (calls == 0) std::this_thread::yield();
  thread.join();
  EXPECT_EQ(calls, 2);
  app.engine.ticker = &ticker;
  app.engine.clock = &clock;
}

}  // namespace
}  // namespace sonvel::test
