#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "support/Shell.h"

namespace sonvel::test {

// A JACK server with the dummy driver, under a name of its own so that nothing else on the
// machine meets it. JACK clients of the test (and of ours) find it through
// JACK_DEFAULT_SERVER.
class JackServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(toolsOnPath(
        {"jackd", "jack_wait", "jack_lsp", "jack_connect", "jack_midi_dump", "stdbuf"}));
    serverName = "sonvel-test-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    startServer();
  }
  void TearDown() override { server.reset(); }

  void startServer() {
    server = std::make_unique<ChildProcess>(std::vector<std::string>{
        "jackd", "-n", serverName, "-r", "-d", "dummy", "-r", "48000", "-p", "256"});
    ASSERT_TRUE(server->started()) << "jackd could not be started";
    ASSERT_EQ(runCommand({"jack_wait", "-w", "-t", "20"}), 0) << "the JACK server did not start";
  }

  std::string serverName;
  std::unique_ptr<ChildProcess> server;
};

}  // namespace sonvel::test
