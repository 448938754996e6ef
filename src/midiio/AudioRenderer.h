#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/SongTiming.h"
#include "model/TimedMessage.h"

namespace sonvel {

enum class AudioFileType { Wav, Flac };

// The file type a path names by its extension (.wav or .flac, any case), or nothing.
std::optional<AudioFileType> audioFileTypeOfPath(std::string_view path);

// The sound of an exported file: 44,100 Hz stereo 16-bit unless chosen otherwise.
struct AudioFormat {
  AudioFileType type = AudioFileType::Wav;
  int sampleRate = 44100;
  int bitsPerSample = 16;  // 16 or 24
};

// The rates the synthesizer can render at.
inline constexpr int MIN_SAMPLE_RATE = 8000;
inline constexpr int MAX_SAMPLE_RATE = 96000;

// One offline rendering: the song's events in time order and its channel programs, as Play
// would send them, through the sound font, into the file at path.
struct SongRenderJob {
  std::span<const TimedMessage> events;
  ChannelPrograms programs{};
  std::string soundFont;
  AudioFormat format;
  std::string path;
};

struct RenderOutcome {
  enum class Status { Written, Cancelled, Failed };
  Status status = Status::Failed;
  std::string error;  // for Failed: what went wrong, as a sentence
};

// Told how far the rendering is (0 to 1) every few thousand samples; returning false cancels it.
using RenderProgress = std::function<bool(double fraction)>;

// Renders songs into audio files. A cancelled or failed rendering leaves no file behind and a
// file already at the path as it was.
class AudioRenderer {
 public:
  virtual ~AudioRenderer() = default;
  virtual RenderOutcome render(const SongRenderJob& job, const RenderProgress& progress) = 0;
};

}  // namespace sonvel
