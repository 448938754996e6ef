// The entry point of the module that sonvel-cli loads to render (see RenderModule.h).
#include <type_traits>

#include "render/RenderModule.h"
#include "render/SongRenderer.h"

extern "C" __attribute__((visibility("default"))) void sonvel_render_song_to_file(
    const sonvel::SongRenderJob* job, const sonvel::RenderProgress* progress,
    sonvel::RenderOutcome* outcome) {
  *outcome = sonvel::renderSongToFile(*job, *progress);
}

// Checked at compile time: the entry matches the type the program looks it up as.
static_assert(std::is_same_v<decltype(&sonvel_render_song_to_file), sonvel::RenderModuleEntry>);
