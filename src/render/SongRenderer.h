#pragma once

#include "midiio/AudioRenderer.h"

namespace sonvel {

// Renders the job offline through FluidSynth into a WAV or FLAC file. The file holds what Play
// would send: the channel programs first, then each event at its own sample (time in ms x rate
// / 1000), then the release tail until the sound stays below -90 dBFS for 100 ms, or 10 s after
// the last event at the latest. The file appears at job.path only when complete.
RenderOutcome renderSongToFile(const SongRenderJob& job, const RenderProgress& progress);

class OfflineRenderer : public AudioRenderer {
 public:
  RenderOutcome render(const SongRenderJob& job, const RenderProgress& progress) override {
    return renderSongToFile(job, progress);
  }
};

}  // namespace sonvel
