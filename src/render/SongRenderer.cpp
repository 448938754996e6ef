#include "render/SongRenderer.h"

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "midiio/Player.h"
#include "model/SafeFile.h"
#include "render/FluidSynthMessages.h"

namespace sonvel {
namespace {

using Status = RenderOutcome::Status;

constexpr int64_t BLOCK_FRAMES = 4096;  // frames rendered between writes and progress reports
const float QUIET_LEVEL = std::pow(10.0f, -90.0f / 20.0f);
constexpr int64_t QUIET_MS = 100;
constexpr int64_t TAIL_LIMIT_MS = 10000;

RenderOutcome failed(std::string error) {
  return {Status::Failed, std::move(error)};
}

int64_t framesOfMs(int64_t ms, int sampleRate) {
  return std::max<int64_t>(ms, 0) * sampleRate / 1000;
}

// A synthesizer with the sound font loaded, playing at the given rate.
class Synth : public MidiOutput {
 public:
  ~Synth() override {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  // An empty string on success, else the reason.
  std::string load(const std::string& soundFont, int sampleRate) {
    if (soundFont.empty()) return "No General MIDI sound font is installed.";
    silenceFluidSynthLog();
    settings_ = new_fluid_settings();
    if (!settings_) return "The synthesizer could not be started.";
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return "The synthesizer could not be started.";
    if (fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED)
      return "The sound font " + soundFont + " could not be loaded.";
    return {};
  }

  // Renders frames of stereo sound, interleaved, to out.
  void render(float* out, int64_t frames) {
    fluid_synth_write_float(synth_, static_cast<int>(frames), out, 0, 2, out, 1, 2);
  }

  bool open() override { return synth_ != nullptr; }
  void send(uint32_t message) override { sendToFluidSynth(synth_, message); }
  void close() override {}

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
};

// The sound file inside a pending file; closed before the pending file is committed.
class SoundFile {
 public:
  ~SoundFile() { close(); }

  std::string open(int fd, const AudioFormat& format) {
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = 2;
    info.format = (format.type == AudioFileType::Flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) |
                  (format.bitsPerSample == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file_) return sf_strerror(nullptr);
    fullScale_ = format.bitsPerSample == 24 ? 8388607.0f : 32767.0f;
    shift_ = 32 - format.bitsPerSample;
    return {};
  }

  // Writes interleaved frames. The samples are rounded here rather than by the library, whose
  // WAV and FLAC writers round differently: both files hold the same samples.
  bool write(const float* frames, int64_t count) {
    pcm_.resize(static_cast<size_t>(count * 2));
    for (size_t i = 0; i < pcm_.size(); ++i) {
      // Peaks above full scale are clipped rather than wrapped around.
      const float scaled = std::clamp(frames[i] * fullScale_, -fullScale_ - 1.0f, fullScale_);
      pcm_[i] = static_cast<int>(std::lrint(scaled)) * (1 << shift_);
    }
    return sf_writef_int(file_, pcm_.data(), count) == count;
  }

  std::string error() const { return sf_strerror(file_); }

  bool close() {
    if (!file_) return true;
    const int result = sf_close(file_);
    file_ = nullptr;
    return result == 0;
  }

 private:
  SNDFILE* file_ = nullptr;
  float fullScale_ = 32767.0f;
  int shift_ = 16;
  std::vector<int> pcm_;  // the samples being written, left-aligned in 32 bits
};

// One rendering: the synthesizer's output gathered in blocks, each block written to the file
// and reported to the progress callback.
class Rendering {
 public:
  Rendering(Synth& synth, SoundFile& file, const RenderProgress& progress, int64_t expectedFrames)
      : synth_(synth),
        file_(file),
        progress_(progress),
        expectedFrames_(std::max<int64_t>(expectedFrames, 1)),
        block_(BLOCK_FRAMES * 2) {}

  // Renders up to frame target (exclusive). False when the rendering ended (see outcome()).
  bool advanceTo(int64_t target) {
    while (position_ < target) {
      const int64_t count = std::min(target - position_, BLOCK_FRAMES - filled_);
      synth_.render(&block_[filled_ * 2], count);
      filled_ += count;
      position_ += count;
      if (filled_ == BLOCK_FRAMES && !flush()) return false;
    }
    return true;
  }

  // Renders until the last quietFrames frames were all below the quiet level, or up to limit.
  bool renderTail(int64_t quietFrames, int64_t limit) {
    int64_t quiet = 0;
    while (quiet < quietFrames && position_ < limit) {
      const int64_t count = std::min(limit - position_, BLOCK_FRAMES - filled_);
      float* frames = &block_[filled_ * 2];
      synth_.render(frames, count);
      int64_t used = 0;
      while (used < count && quiet < quietFrames) {
        const bool loud = std::fabs(frames[used * 2]) >= QUIET_LEVEL ||
                          std::fabs(frames[used * 2 + 1]) >= QUIET_LEVEL;
        quiet = loud ? 0 : quiet + 1;
        ++used;
      }
      filled_ += used;
      position_ += used;
      if (filled_ == BLOCK_FRAMES && !flush()) return false;
    }
    return flush();
  }

  RenderOutcome outcome() const { return outcome_; }

 private:
  bool flush() {
    if (filled_ > 0 && !file_.write(block_.data(), filled_)) {
      outcome_ = failed("The audio file could not be written: " + file_.error());
      return false;
    }
    filled_ = 0;
    const double fraction =
        std::min(1.0, static_cast<double>(position_) / static_cast<double>(expectedFrames_));
    if (progress_ && !progress_(fraction)) {
      outcome_ = {Status::Cancelled, {}};
      return false;
    }
    return true;
  }

  Synth& synth_;
  SoundFile& file_;
  const RenderProgress& progress_;
  const int64_t expectedFrames_;
  std::vector<float> block_;  // interleaved stereo
  int64_t filled_ = 0;        // frames of block_ not yet written
  int64_t position_ = 0;      // frames rendered so far
  RenderOutcome outcome_{Status::Written, {}};
};

std::string checkFormat(const AudioFormat& format) {
  if (format.sampleRate < MIN_SAMPLE_RATE || format.sampleRate > MAX_SAMPLE_RATE)
    return "The sample rate must be between 8000 and 96000 Hz.";
  if (format.bitsPerSample != 16 && format.bitsPerSample != 24)
    return "The samples must be 16 or 24 bits.";
  return {};
}

// Plays the song into the rendering: programs first, then each event once the synthesizer has
// produced every frame before the event's own sample. FluidSynth applies an event at the start of
// its next 64-frame block, so a note may still start up to 63 frames late.
bool playSong(const SongRenderJob& job, Synth& synth, Rendering& rendering) {
  sendChannelPrograms(synth, job.programs);
  for (const TimedMessage& event : job.events) {
    if (!rendering.advanceTo(framesOfMs(event.time, job.format.sampleRate))) return false;
    synth.send(event.message);
  }
  return true;
}

}  // namespace

RenderOutcome renderSongToFile(const SongRenderJob& job, const RenderProgress& progress) {
  const int rate = job.format.sampleRate;
  if (std::string error = checkFormat(job.format); !error.empty()) return failed(error);
  Synth synth;
  if (std::string error = synth.load(job.soundFont, rate); !error.empty()) return failed(error);

  PendingFile pending(job.path);
  if (pending.fd() < 0)
    return failed(job.path +
                  " could not be written: " + SaveResult{false, pending.error()}.reason());
  SoundFile file;
  if (std::string error = file.open(pending.fd(), job.format); !error.empty())
    return failed(job.path + " could not be written: " + error);

  const int64_t lastEvent = job.events.empty() ? 0 : framesOfMs(job.events.back().time, rate);
  const int64_t quietFrames = framesOfMs(QUIET_MS, rate);
  Rendering rendering(synth, file, progress, lastEvent + quietFrames);
  if (!playSong(job, synth, rendering) ||
      !rendering.renderTail(quietFrames, lastEvent + framesOfMs(TAIL_LIMIT_MS, rate)))
    return rendering.outcome();
  if (!file.close()) return failed(job.path + " could not be written: " + file.error());
  const SaveResult saved = pending.commit();
  if (!saved.ok) return failed(job.path + " could not be written: " + saved.reason());
  return {Status::Written, {}};
}

}  // namespace sonvel
