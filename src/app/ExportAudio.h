#pragma once

#include <string>

#include "midiio/AudioRenderer.h"

namespace sonvel {

struct AppState;

// What Play would send, for an export: the song's events and the channel programs, rendered
// with soundFont into path. The job refers to the song's events, which must not change until
// the rendering ends.
SongRenderJob songRenderJob(const AppState& app, const std::string& soundFont,
                            const AudioFormat& format, const std::string& path);

}  // namespace sonvel
