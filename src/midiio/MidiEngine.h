#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "midiio/AudioRenderer.h"
#include "midiio/MidiPorts.h"
#include "midiio/OwnMessages.h"
#include "midiio/TransportState.h"
#include "model/TimedMessage.h"

namespace sonvel {

// The device handles and the runtime of the player and the recorder. The ports, clock, tick
// driver and UI-thread post are owned by main (or a test) and outlive the engine's use of them.
struct MidiEngine {
  MidiOutput* output = nullptr;
  MidiInput* input = nullptr;
  const Clock* clock = nullptr;
  TickDriver* ticker = nullptr;
  UiThreadPost* uiPost = nullptr;
  AudioRenderer* renderer = nullptr;  // File > Export Audio; none where rendering was not built

  // The UI-thread part of the end of playback (keep-or-discard, repaint). Set by the app layer;
  // posted by the tick that ends playback, or run directly by a stop that waits for the end.
  std::function<void()> onPlaybackEnded;
  std::atomic<bool> endPending{false};  // the tick ended playback; its UI-thread part has not run

  bool outputOpen = false;  // UI thread
  // Number of the open input port, -1 when none. Written by the UI thread while no tick runs.
  std::atomic<int16_t> openInput{-1};

  // The player's own copy of playBuffer, made on the UI thread before the tick starts, so an
  // edit during playback never races the tick. While the tick runs only the tick touches these.
  std::vector<TimedMessage> playEvents;
  int32_t playIndex = 0;      // next event of playEvents to send
  uint32_t msPerBeat = 800;   // metronome period taken at start
  uint64_t playOriginUs = 0;  // clock in us at song time 0: baseTime with microseconds

  // Serialises appends to insertBuffer from the MIDI input thread and the UI thread.
  std::mutex recordLock;

  // What the output sent lately (filled when main wraps the output in a LoggingOutput), so
  // that the echo never sends out again what comes straight back from our own output.
  SentMessageLog sentLog;
};

}  // namespace sonvel
