#include "platform/BuiltInSynth.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>

namespace sonvel {
namespace {

// Larger and better soundfonts first.
constexpr const char* SOUNDFONTS[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

constexpr const char* AUDIO_DRIVERS[] = {"pulseaudio", "pipewire", "alsa"};

}  // namespace

std::string findGmSoundFont() {
  for (const char* path : SOUNDFONTS) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

BuiltInSynth::~BuiltInSynth() {
  close();
}

bool BuiltInSynth::createSynth(int sampleRate) {
  const std::string soundFont = findGmSoundFont();
  if (soundFont.empty()) return false;
  // Failures are reported by the result; the library's own log would only repeat them.
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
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
  if (!synth_) return;
  const int channel = static_cast<int>(message & 0x0F);
  const int data1 = static_cast<int>((message >> 8) & 0x7F);
  const int data2 = static_cast<int>((message >> 16) & 0x7F);
  switch (message & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, channel, data1);
      break;
    case 0x90:
      // A note-on of velocity 0 ends the note; the library takes it as a note-off.
      fluid_synth_noteon(synth_, channel, data1, data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, channel, data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
      break;
    default:
      break;
  }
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
