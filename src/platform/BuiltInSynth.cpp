#include "platform/BuiltInSynth.h"

#include <fluidsynth.h>
#include <pthread.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "midiio/SoundFonts.h"
#include "render/FluidSynthMessages.h"

namespace sonvel {
namespace {

constexpr int SAMPLE_RATE = 48000;
// How long the synthesizer goes on running once the last voice has ended: the reverb's and the
// chorus's tails die away within it.
constexpr int TAIL_FRAMES = 2 * SAMPLE_RATE;
// The real-time priority of the thread that feeds our stream, as the library gives its own
// audio threads; where the system refuses it the thread runs at normal priority.
constexpr int AUDIO_PRIORITY = 60;

}  // namespace

std::vector<std::string> defaultAudioDrivers() {
  return {"pulseaudio", "pipewire", "alsa"};
}

BuiltInSynth::BuiltInSynth(std::vector<std::string> audioDrivers)
    : audioDrivers_(std::move(audioDrivers)) {}

BuiltInSynth::~BuiltInSynth() {
  close();
}

bool BuiltInSynth::createSynth(int sampleRate) {
  // A chosen font that has gone gives way to the best one installed.
  std::string soundFont = soundFont_;
  if (soundFont.empty() || !fluid_is_soundfont(soundFont.c_str())) soundFont = findGmSoundFont();
  if (soundFont.empty()) return false;
  silenceFluidSynthLog();
  settings_ = new_fluid_settings();
  if (!settings_) return false;
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  synth_ = new_fluid_synth(settings_);
  if (!synth_ || fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
    close();
    return false;
  }
  return true;
}

bool BuiltInSynth::open() {
  close();
  // The jack driver would try to start a server and take seconds to fail; it is not tried,
  // and nothing the library loads may start one either.
  setenv("JACK_NO_START_SERVER", "1", 1);
  if (!createSynth(SAMPLE_RATE) || !startAudio()) {
    close();
    return false;
  }
  return true;
}

bool BuiltInSynth::startAudio() {
  fluid_settings_setint(settings_, "audio.period-size", std::max(buffers_.periodSize, 16));
  fluid_settings_setint(settings_, "audio.periods", std::max(buffers_.periodCount, 2));
  quietFrames_ = 0;
  for (const std::string& name : audioDrivers_) {
    restWhenQuiet_ = name == "pulseaudio" || name == "alsa";
    if (name == "pulseaudio") {
      if (startPulseStream()) return true;
      continue;
    }
    if (fluid_settings_setstr(settings_, "audio.driver", name.c_str()) != FLUID_OK) continue;
    driver_ = new_fluid_audio_driver2(settings_, &BuiltInSynth::renderPeriod, this);
    if (driver_) return true;
  }
  return false;
}

// The server starts playing once one period is queued and asks for more whenever a period has
// played, keeping periodCount queued: the thread that fed nothing while resting queues a second
// period right behind the first, so a restart has the same margin as steady playing.
bool BuiltInSynth::startPulseStream() {
  const int period = std::max(buffers_.periodSize, 16);
  const auto periodBytes = static_cast<uint32_t>(static_cast<size_t>(period) * 2 * sizeof(float));
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, SAMPLE_RATE, 2};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = periodBytes * static_cast<uint32_t>(std::max(buffers_.periodCount, 1));
  attr.prebuf = periodBytes;
  attr.minreq = periodBytes;
  attr.fragsize = static_cast<uint32_t>(-1);
  int error = 0;
  pulse_ = pa_simple_new(nullptr, "Sonvel", PA_STREAM_PLAYBACK, nullptr, "Built-in synthesizer",
                         &spec, nullptr, &attr, &error);
  if (!pulse_) return false;
  try {
    pulseThread_ = std::thread([this] { feedPulseStream(); });
  } catch (const std::system_error&) {
    pa_simple_free(pulse_);
    pulse_ = nullptr;
    return false;
  }
  return true;
}

void BuiltInSynth::feedPulseStream() {
  sched_param priority{};
  priority.sched_priority = AUDIO_PRIORITY;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
  const int period = std::max(buffers_.periodSize, 16);
  std::vector<float> frames(static_cast<size_t>(period) * 2);
  float* out[2] = {nullptr, nullptr};
  std::vector<float> left(static_cast<size_t>(period)), right(static_cast<size_t>(period));
  out[0] = left.data();
  out[1] = right.data();
  while (!isClosing()) {
    renderPeriod(this, period, 0, nullptr, 2, out);
    for (int i = 0; i < period; ++i) {
      frames[2 * static_cast<size_t>(i)] = left[static_cast<size_t>(i)];
      frames[2 * static_cast<size_t>(i) + 1] = right[static_cast<size_t>(i)];
    }
    int error = 0;
    if (pa_simple_write(pulse_, frames.data(), frames.size() * sizeof(float), &error) < 0) return;
  }
}

bool BuiltInSynth::isClosing() {
  std::lock_guard guard(restLock_);
  return closing_;
}

int BuiltInSynth::renderPeriod(void* self, int frames, int, float*[], int outCount, float* out[]) {
  auto& synth = *static_cast<BuiltInSynth*>(self);
  if (synth.restWhenQuiet_ && synth.isQuiet(frames)) synth.restUntilNextMessage();
  if (outCount >= 2 && !synth.isQuiet(frames)) {
    for (int i = 2; i < outCount; ++i) std::fill_n(out[i], frames, 0.0f);
    return fluid_synth_write_float(synth.synth_, frames, out[0], 0, 1, out[1], 0, 1);
  }
  for (int i = 0; i < outCount; ++i) std::fill_n(out[i], frames, 0.0f);
  return FLUID_OK;
}

bool BuiltInSynth::isQuiet(int frames) {
  if (fluid_synth_get_active_voice_count(synth_) > 0) {
    quietFrames_ = 0;
    return false;
  }
  if (quietFrames_ >= TAIL_FRAMES) return true;
  quietFrames_ += frames;
  return false;
}

// A message that starts a voice either finds the thread resting and wakes it, or comes before
// the thread looks at the voices under the lock.
void BuiltInSynth::restUntilNextMessage() {
  std::unique_lock guard(restLock_);
  restWake_.wait(guard, [this] {
    return woken_ || closing_ || fluid_synth_get_active_voice_count(synth_) > 0;
  });
  woken_ = false;
}

void BuiltInSynth::wakeAudio() {
  {
    std::lock_guard guard(restLock_);
    woken_ = true;
  }
  restWake_.notify_one();
}

bool BuiltInSynth::openOffline(int sampleRate) {
  close();
  return createSynth(sampleRate);
}

void BuiltInSynth::renderOffline(float* left, float* right, int frames) {
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

bool BuiltInSynth::setSoundFont(const std::string& path) {
  const std::string file = path.empty() ? findGmSoundFont() : path;
  if (file.empty() || !fluid_is_soundfont(file.c_str())) return false;
  if (synth_ && !loadOnly(file)) return false;
  soundFont_ = path;
  return true;
}

// Loads file with its presets on every channel, then drops every other font.
bool BuiltInSynth::loadOnly(const std::string& file) {
  const int id = fluid_synth_sfload(synth_, file.c_str(), 1);
  if (id == FLUID_FAILED) return false;
  for (int i = fluid_synth_sfcount(synth_) - 1; i >= 0; --i) {
    fluid_sfont_t* font = fluid_synth_get_sfont(synth_, i);
    if (font && fluid_sfont_get_id(font) != id)
      fluid_synth_sfunload(synth_, fluid_sfont_get_id(font), 1);
  }
  return true;
}

void BuiltInSynth::send(uint32_t message) {
  if (!synth_) return;
  sendToFluidSynth(synth_, message);
  if (audioRunning() && restWhenQuiet_) wakeAudio();
}

void BuiltInSynth::close() {
  if (audioRunning()) {
    {
      std::lock_guard guard(restLock_);
      closing_ = true;
    }
    restWake_.notify_one();
    if (driver_) delete_fluid_audio_driver(driver_);
    if (pulseThread_.joinable()) pulseThread_.join();
    if (pulse_) pa_simple_free(pulse_);
    pulse_ = nullptr;
    std::lock_guard guard(restLock_);
    closing_ = false;
  }
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
  driver_ = nullptr;
  synth_ = nullptr;
  settings_ = nullptr;
}

}  // namespace sonvel
