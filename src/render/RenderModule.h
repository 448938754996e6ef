#pragma once

#include "midiio/AudioRenderer.h"

namespace sonvel {

// sonvel-cli loads the renderer as a module, only when it renders, so that its other commands
// start without the audio libraries. The module lies beside the program (in the build tree) or
// in ../lib/sonvel (installed).
inline constexpr const char* RENDER_MODULE_FILE = "libsonvel-render.so";
inline constexpr const char* RENDER_MODULE_INSTALL_DIR = "../lib/sonvel";
inline constexpr const char* RENDER_MODULE_ENTRY = "sonvel_render_song_to_file";

// The module's one entry: renderSongToFile with its result stored in outcome.
using RenderModuleEntry = void (*)(const SongRenderJob* job, const RenderProgress* progress,
                                   RenderOutcome* outcome);

}  // namespace sonvel
