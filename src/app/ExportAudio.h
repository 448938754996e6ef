#pragma once

#include <string>

#include "midiio/AudioRenderer.h"

namespace sonvel {

struct AppState;
class UserInterface;

// What Play would send, for an export: the song's events and the channel programs, rendered
// with soundFont into path. The job refers to the song's events, which must not change until
// the rendering ends.
SongRenderJob songRenderJob(const AppState& app, const std::string& soundFont,
                            const AudioFormat& format, const std::string& path);

// File > Export Audio...: asks for a .wav or .flac file and its format, then renders the song
// into it with the current sound font while a progress dialog shows how far it is. A failure
// is shown in a message box; a cancelled or failed export leaves no file behind.
void exportAudio(AppState& app, UserInterface& ui);

}  // namespace sonvel
