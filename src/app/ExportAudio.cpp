#include "app/ExportAudio.h"

#include "app/AppState.h"

namespace sonvel {

SongRenderJob songRenderJob(const AppState& app, const std::string& soundFont,
                            const AudioFormat& format, const std::string& path) {
  const EventArray& song = app.store.songEvents;
  return {{song.begin(), song.end()}, app.channelPrograms, soundFont, format, path};
}

}  // namespace sonvel
