#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "midiio/VirtualKeys.h"

namespace sonvel {

// The input choice that stands for the computer keyboard rather than a MIDI input port.
inline constexpr int16_t PC_KEYBOARD_INPUT = 342;

// Platform notification codes handed to recordShortMessage with each captured message.
inline constexpr uint32_t MIM_DATA = 963;
inline constexpr uint32_t MIM_MOREDATA = 972;

// The flags and clocks of playback, recording, the keyboard instrument and the ports. Shared by
// the UI thread, the tick thread and the MIDI input thread: every field another thread may read
// is atomic. Flags hold 0 or 1. Times are unsigned 32-bit milliseconds of the player's clock.
struct TransportState {
  // Player
  std::atomic<int32_t> playing{0};    // set by startPlayback; the tick that finds it clear ends
  std::atomic<uint32_t> baseTime{0};  // clock at start minus the start position
  std::atomic<uint32_t> songTime{0};  // song time of the latest tick
  std::atomic<uint32_t> nextClickTime{0};  // the next click sounds once song time passes this
  std::atomic<int32_t> metronomeOn{1};     // the Metronome menu item, checked at start

  // Recorder
  std::atomic<int32_t> recording{0};            // set by startRecording, cleared by the end step
  std::atomic<int32_t> echoMidiIn{0};           // echo every recorded message to the output
  std::atomic<int32_t> alignRecording{0};       // snap a kept recording to the grid
  std::atomic<uint32_t> lastMouseEventTime{0};  // song time of the last mouse-made message
  std::atomic<int16_t> recordChannel{9};        // currentChannel when the recording started
  std::atomic<int16_t> liveChannel{9};          // currentChannel, for live playing from the input
  std::atomic<uint32_t> recordStopTime{0};      // song time at which the recording stopped
  uint32_t recordingNumber = 0;                 // counts the recordings of the run (UI thread)

  // Computer-keyboard instrument (UI thread, except keyboardVelocity read with the mouse)
  std::array<uint8_t, VIRTUAL_KEY_COUNT> keyDown{};  // 1 while the virtual key is held
  std::array<int32_t, VIRTUAL_KEY_COUNT> keyNote{};  // MIDI note of each virtual key, 0 for none
  int32_t octaveShift = 0;                           // semitones: -24, -12, 0, 12 or 24
  std::atomic<int32_t> keyboardVelocity{96};

  // Devices
  std::atomic<int16_t> inputDevice{0};   // input port number, or PC_KEYBOARD_INPUT
  std::atomic<int32_t> devicesReady{0};  // an output is open: set at start-up or by a new choice
};

}  // namespace sonvel
