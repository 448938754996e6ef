#pragma once

#include <string>

#include "midiio/MidiPorts.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace sonvel {

// The system's default output: a General MIDI synthesizer sounding through the audio server
// (the driver is chosen explicitly: pulseaudio, then pipewire, then alsa; a JACK server is never
// started for it). send() is safe from any thread.
class BuiltInSynth : public MidiOutput {
 public:
  BuiltInSynth() = default;
  ~BuiltInSynth() override;
  BuiltInSynth(const BuiltInSynth&) = delete;
  BuiltInSynth& operator=(const BuiltInSynth&) = delete;

  // Loads the soundfont and starts the audio driver; false (and nothing left open) when either
  // is missing.
  bool open() override;
  void send(uint32_t message) override;
  void close() override;

  // Without an audio driver: loads the soundfont only, so that renderOffline() can pull sound.
  bool openOffline(int sampleRate = 48000);
  // Renders frames of stereo sound into left and right. Only on a synth opened offline.
  void renderOffline(float* left, float* right, int frames);

 private:
  bool createSynth(int sampleRate);
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace sonvel
