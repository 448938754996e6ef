#include "platform/BuiltInSynth.h"

#include <fluidsynth.h>

#include <cstdlib>

#include "midiio/SoundFonts.h"
#include "render/FluidSynthMessages.h"

namespace sonvel {
namespace {

constexpr const char* AUDIO_DRIVERS[] = {"pulseaudio", "pipewire", "alsa"};

}  // namespace

BuiltInSynth::~BuiltInSynth() {
  close();
}

bool BuiltInSynth::createSynth(int sampleRate) {
  const std::string soundFont = findGmSoundFont();
  if (soundFont.empty()) return false;
  silenceFluidSynthLog();
  settings_ = new_fluid_settings();
  if (!settings_) return false;
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setint(settings_, "audio.period-size", 512);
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
  if (!createSynth(48000)) return false;
  for (const char* name : AUDIO_DRIVERS) {
    if (fluid_settings_setstr(settings_, "audio.driver", name) != FLUID_OK) continue;
    driver_ = new_fluid_audio_driver(settings_, synth_);
    if (driver_) return true;
  }
  close();
  return false;
}

bool BuiltInSynth::openOffline(int sampleRate) {
  close();
  return createSynth(sampleRate);
}

void BuiltInSynth::renderOffline(float* left, float* right, int frames) {
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

void BuiltInSynth::send(uint32_t message) {
  if (synth_) sendToFluidSynth(synth_, message);
}

void BuiltInSynth::close() {
  if (driver_) delete_fluid_audio_driver(driver_);
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
  driver_ = nullptr;
  synth_ = nullptr;
  settings_ = nullptr;
}

}  // namespace sonvel
