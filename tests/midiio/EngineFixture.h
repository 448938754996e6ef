#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/AppState.h"
#include "app/DeviceCommands.h"
#include "app/TransportCommands.h"
#include "support/EngineFakes.h"
#include "support/FakeUserInterface.h"
#include "support/SongText.h"

namespace sonvel::test {

// An application state wired to a capture port, an injection input, a driven clock, a tick
// that runs only when stepped and a posted-task queue, with the devices started.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.names = {"Keys A"};
    app.engine.output = &output;
    app.engine.input = &input;
    app.engine.clock = &clock;
    app.engine.ticker = &ticker;
    app.engine.uiPost = &posts;
  }
  void TearDown() override { shutDownMidiDevices(app); }

  void startDevices() {
    startUpMidiDevices(app, ui);
    output.clear();
  }
  // Sets the clock to t ms after playback started and runs one tick; false when playback ended.
  bool tickAt(uint32_t t) {
    clock.now = base + t;
    return ticker.step();
  }

  static constexpr uint32_t base = 100000;  // clock reading when playback starts
  CapturePort output;
  FakeInput input;
  DrivenClock clock;
  ManualTickDriver ticker;
  QueuePost posts;
  FakeUserInterface ui;
  AppState app{1024};
};

// The 48 silencing messages: sound off, notes off, controllers reset for channels 0-15.
std::string silencingText();

}  // namespace sonvel::test
