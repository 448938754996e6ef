// The program's one JACK client against a private JACK server: its ports, lists and
// connections, messages in and out, and the server going away under it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "JackServer.h"
#include "platform/JackClient.h"
#include "platform/JackMidiPorts.h"
#include "support/Shell.h"

namespace sonvel::test {
namespace {

using namespace std::chrono_literals;

using JackClientTest = JackServerTest;

// Every port of the server with its type, from the server's own listing tool.
std::string listedPorts() {
  return runShell("jack_lsp").out;
}

// A moment of the steady clock in microseconds, the clock messages are sent and stamped on.
uint64_t nowUs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Our output wired to our input on one client, keeping what arrives with its stamps.
struct Loopback {
  bool open() {
    if (!client.open() || !out.open() || !in.open()) return false;
    in.setReceiver([this](uint32_t message, uint64_t atUs) {
      std::lock_guard guard(lock);
      received.push_back(message);
      stamps.push_back(atUs);
    });
    return runShell("jack_connect Sonvel:out Sonvel:in").exitCode == 0;
  }
  void clear() {
    std::lock_guard guard(lock);
    received.clear();
    stamps.clear();
  }
  bool waitForMessages(size_t count) {
    return waitFor(
        [&] {
          std::lock_guard guard(lock);
          return received.size() >= count;
        },
        2s);
  }

  JackClient client{"Sonvel"};
  JackMidiOutPort out{client, "out"};
  JackMidiInPort in{client, "in"};
  std::mutex lock;
  std::vector<uint32_t> received;
  std::vector<uint64_t> stamps;
};

TEST_F(JackClientTest, PortsBelongToOneClientAndConnectByName) {
  JackClient client("Sonvel");
  ASSERT_TRUE(client.open());
  JackMidiOutPort out(client, "out");
  JackMidiInPort in(client, "in");
  ASSERT_TRUE(out.open());
  ASSERT_TRUE(in.open());
  EXPECT_EQ(out.fullName(), "Sonvel:out");
  EXPECT_EQ(in.fullName(), "Sonvel:in");

  const std::string ports = listedPorts();
  EXPECT_NE(ports.find("Sonvel:out\n"), std::string::npos) << ports;
  EXPECT_NE(ports.find("Sonvel:in\n"), std::string::npos) << ports;
  EXPECT_EQ(ports.find("Sonvel-"), std::string::npos) << "a second client of ours: " << ports;

  // A patchbay's tool wires our output to our input by name; a message then goes round.
  EXPECT_EQ(runShell("jack_connect Sonvel:out Sonvel:in").exitCode, 0);
  std::mutex lock;
  std::vector<uint32_t> received;
  in.setReceiver([&](uint32_t message, uint64_t) {
    std::lock_guard guard(lock);
    received.push_back(message);
  });
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    out.send(0x403C91);
    out.send(0x05C3);  // a program change: two bytes
    arrived = waitFor(
        [&] {
          std::lock_guard guard(lock);
          return received.size() >= 2;
        },
        2s);
  }
  ASSERT_TRUE(arrived);
  std::lock_guard guard(lock);
  EXPECT_EQ(received[0], 0x403C91u);
  EXPECT_EQ(received[1], 0x05C3u);
}

// A message due later holds back what is sent after it, even a message due at once; each one
// arrives stamped with a moment of the steady clock.
TEST_F(JackClientTest, AMessageNeverOvertakesOneQueuedBeforeIt) {
  Loopback loop;
  ASSERT_TRUE(loop.open());
  const uint64_t before = nowUs();
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    loop.clear();
    loop.out.sendAt(0x403C90, nowUs() + 50'000);
    loop.out.send(0x003C90);
    arrived = loop.waitForMessages(2);
  }
  ASSERT_TRUE(arrived);
  std::lock_guard guard(loop.lock);
  EXPECT_EQ(loop.received, (std::vector<uint32_t>{0x403C90, 0x003C90}));
  EXPECT_LE(loop.stamps[0], loop.stamps[1]);
  // Stamps are moments of the steady clock, not of another clock: after the first send, and
  // before now plus a generous bound.
  EXPECT_GT(loop.stamps[0], before);
  EXPECT_LT(loop.stamps[1], nowUs() + 10'000'000);
}

// A sender wakes a little after a message's due moment; the message still goes out at the frame
// of that moment, even when a period started in between (at 256 frames a period starts every
// 5.3 ms, so ten pairs sent 1.5 ms late cross a period start nearly always).
TEST_F(JackClientTest, AMessageSentALittleLateKeepsTheFrameOfItsDueMoment) {
  Loopback loop;
  ASSERT_TRUE(loop.open());
  constexpr size_t PAIRS = 10;
  for (size_t i = 0; i < PAIRS; ++i) {
    const uint64_t due = nowUs() - 1500;
    loop.out.sendAt(0x403C90, due);
    loop.out.sendAt(0x003C90, due + 3000);
    std::this_thread::sleep_for(7ms);
  }
  ASSERT_TRUE(loop.waitForMessages(2 * PAIRS));
  std::lock_guard guard(loop.lock);
  for (size_t i = 0; i < PAIRS; ++i) {
    const auto apart = static_cast<int64_t>(loop.stamps[2 * i + 1] - loop.stamps[2 * i]);
    EXPECT_NEAR(apart, 3000, 50) << "pair " << i;  // one frame at 48 kHz is 21 us
  }
}

TEST_F(JackClientTest, ListsOtherClientsMidiPortsOnlyByDirection) {
  ChildProcess capture({"jack_midi_dump", "capture"});
  ASSERT_TRUE(waitFor([] { return listedPorts().find("capture:input") != std::string::npos; }, 5s));
  JackClient client("Sonvel");
  ASSERT_TRUE(client.open());
  JackMidiInPort in(client, "in");
  ASSERT_TRUE(in.open());

  const std::vector<std::string> destinations = client.otherMidiPorts(JackPortIsInput);
  EXPECT_EQ(destinations, std::vector<std::string>{"capture:input"});
  // Our own input and the audio ports are not in either list.
  EXPECT_TRUE(client.otherMidiPorts(JackPortIsOutput).empty());
}

TEST_F(JackClientTest, ServerGoingAwayCallsTheHandlerOnceAndCloseDoesNotWait) {
  JackClient client("Sonvel");
  ASSERT_TRUE(client.open());
  JackMidiOutPort out(client, "out");
  ASSERT_TRUE(out.open());
  std::atomic<int> notices{0};
  client.setShutdownHandler([&] { ++notices; });

  server.reset();
  ASSERT_TRUE(waitFor([&] { return notices > 0; }, 5s));
  EXPECT_FALSE(client.isOpen());
  out.send(0x403C90);  // lost, but harmless

  const auto start = std::chrono::steady_clock::now();
  out.close();
  client.close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms)
      << "closing waited for the gone server";
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(client.otherMidiPorts(JackPortIsInput).empty());
}

}  // namespace
}  // namespace sonvel::test
