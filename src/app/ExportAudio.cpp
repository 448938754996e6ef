#include "app/ExportAudio.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/AppState.h"
#include "app/Settings.h"
#include "app/UserInterface.h"
#include "midiio/SoundFonts.h"

namespace sonvel {
namespace {

const char* extensionOf(AudioFileType type) {
  return type == AudioFileType::Flac ? ".flac" : ".wav";
}

// The extension typed decides the file type; a name without .wav or .flac gets the extension of
// the type the dialog's filter chose.
void settleFileType(AudioExportChoice& choice) {
  if (const std::optional<AudioFileType> type = audioFileTypeOfPath(choice.path))
    choice.format.type = *type;
  else
    choice.path += extensionOf(choice.format.type);
}

FileDialogRequest exportDialogRequest(const std::string& lastPath) {
  FileDialogRequest request;
  request.title = "Export Audio";
  request.filters = {{"WAV Audio", "*.wav"}, {"FLAC Audio", "*.flac"}};
  request.defaultExtension = ".wav";
  request.lastPath = lastPath;
  request.save = true;
  return request;
}

// The sound font the built-in synthesizer plays with: the one chosen with Midi > Sound Font
// while its file is still there, else the best General MIDI font installed, as the synthesizer
// falls back to it.
std::string currentSoundFont(const AppState& app) {
  const std::optional<std::string> chosen = readText(app.shell.settings, setting::SOUND_FONT);
  std::error_code error;
  if (chosen && std::filesystem::is_regular_file(*chosen, error)) return *chosen;
  return findGmSoundFont();
}

}  // namespace

std::optional<AudioExportChoice> UserInterface::chooseAudioExport(
    const FileDialogRequest& request) {
  const std::optional<std::string> path = choosePath(request);
  if (!path) return std::nullopt;
  return AudioExportChoice{*path, {}};
}

RenderOutcome UserInterface::runWithProgress(const std::string&, const ProgressWork& work) {
  return work([](double) { return true; });
}

SongRenderJob songRenderJob(const AppState& app, const std::string& soundFont,
                            const AudioFormat& format, const std::string& path) {
  const EventArray& song = app.store.songEvents;
  return {{song.begin(), song.end()}, app.channelPrograms, soundFont, format, path};
}

void exportAudio(AppState& app, UserInterface& ui) {
  if (!app.engine.renderer) {
    ui.showMessage({"Audio export is not available: this program was built without it.",
                    std::string(SONVEL_ERROR), MessageIcon::Error});
    return;
  }
  std::optional<AudioExportChoice> choice =
      ui.chooseAudioExport(exportDialogRequest(app.shell.lastExportPath));
  if (!choice) return;
  settleFileType(*choice);
  app.shell.lastExportPath = choice->path;

  // The rendering reads its own copy: the song stays editable while the progress dialog shows.
  const std::vector<TimedMessage> events(app.store.songEvents.begin(), app.store.songEvents.end());
  SongRenderJob job = songRenderJob(app, currentSoundFont(app), choice->format, choice->path);
  job.events = events;
  AudioRenderer& renderer = *app.engine.renderer;
  const RenderOutcome outcome = ui.runWithProgress(
      "Export Audio",
      [&](const RenderProgress& progress) { return renderer.render(job, progress); });
  if (outcome.status == RenderOutcome::Status::Failed)
    ui.showMessage({outcome.error, std::string(SONVEL_ERROR), MessageIcon::Error});
}

}  // namespace sonvel
