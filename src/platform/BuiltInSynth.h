#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midiio/MidiPorts.h"

// The synthesizer library's own type names, which it reserves with a leading underscore, declared
// here so that its header stays out of ours.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
// NOLINTEND(bugprone-reserved-identifier)
typedef struct pa_simple pa_simple;

namespace sonvel {

// The audio drivers the synthesizer tries, in order: pulseaudio, pipewire, alsa. The library's
// own default tries ALSA only, and its jack driver would start a server.
std::vector<std::string> defaultAudioDrivers();

// The synthesizer's audio buffering: it renders periods of periodSize frames at 48 kHz and keeps
// periodCount of them queued at the audio server. A note waits at most periodCount + 1 periods
// (13 ms with the defaults; about 11 ms measured); a busy machine may need more to play without
// dropouts. The library's drivers take them as their own period size and count.
struct SynthBuffers {
  int periodSize = 128;
  int periodCount = 4;
};

// The system's default output: a General MIDI synthesizer sounding through the audio server,
// through the first of audioDrivers that starts ("pulseaudio" is a stream of our own, whose
// queue the buffering sets; the others are the library's drivers). Once no voice sounds and the
// reverb's tail has died away, the audio thread rests until the next message instead of rendering
// and sending silence (the server plays silence meanwhile), so that an idle program costs next to
// nothing; the stream stays open, so the next note sounds at once. send() is safe from any thread.
class BuiltInSynth : public MidiOutput {
 public:
  explicit BuiltInSynth(std::vector<std::string> audioDrivers = defaultAudioDrivers());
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

  // The buffering of the next open(). UI thread, while closed.
  void setBuffers(const SynthBuffers& buffers) { buffers_ = buffers; }

  // The soundfont to use (empty: findGmSoundFont()); an open synth loads it at once in place of
  // the old one, which resets the programs. False, changing nothing, when it cannot be loaded.
  bool setSoundFont(const std::string& path) override;

 private:
  bool loadOnly(const std::string& file);
  std::string soundFont_;
  bool createSynth(int sampleRate);
  bool startAudio();
  // The audio driver's callback: one period of sound, or silence while nothing sounds. Audio
  // thread.
  static int renderPeriod(void* self, int frames, int effectCount, float* effects[], int outCount,
                          float* out[]);
  bool isQuiet(int frames);
  void restUntilNextMessage();
  void wakeAudio();
  bool startPulseStream();
  void feedPulseStream();
  bool audioRunning() const { return driver_ != nullptr || pulse_ != nullptr; }
  bool isClosing();

  std::vector<std::string> audioDrivers_;
  SynthBuffers buffers_;
  int quietFrames_ = 0;  // audio thread: frames since the last voice ended
  // Whether the audio thread may rest: not with a driver that calls back on the audio server's
  // own thread, which must never wait.
  bool restWhenQuiet_ = false;
  std::mutex restLock_;
  std::condition_variable restWake_;
  bool woken_ = false;    // guarded by restLock_: a message came since the thread began to rest
  bool closing_ = false;  // guarded by restLock_: the driver is being deleted
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
  pa_simple* pulse_ = nullptr;  // our own stream, fed by pulseThread_
  std::thread pulseThread_;
};

}  // namespace sonvel
