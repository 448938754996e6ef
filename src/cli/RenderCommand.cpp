// sonvel-cli render IN.mid OUT.wav|OUT.flac [--sound-font FILE] [--rate HZ]: opens IN as
// File > Open does and renders it as File > Export Audio does, 16-bit stereo.
#include <charconv>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/ExportAudio.h"
#include "cli/Commands.h"
#include "cli/ModuleRenderer.h"
#include "cli/StderrMessages.h"
#include "midiio/SoundFonts.h"

namespace sonvel::cli {
namespace {

struct RenderArguments {
  std::string input;
  std::string output;
  std::string soundFont;
  AudioFormat format;
};

// Prints the problem when there is one, then the usage line, and gives 2, the exit code of a usage
// error.
int renderUsage(const char* problem) {
  if (problem) std::fprintf(stderr, "sonvel-cli render: %s\n", problem);
  std::fprintf(stderr,
               "usage: sonvel-cli render IN.mid OUT.wav|OUT.flac [--sound-font FILE] "
               "[--rate HZ]\n");
  return 2;
}

bool parseRate(const std::string& text, int& rate) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, rate);
  // The whole text must be the number: "44100Hz" stops short of end and fails, and a number too
  // large for int fails with an error before the range check is reached.
  return error == std::errc() && stop == end && rate >= MIN_SAMPLE_RATE && rate <= MAX_SAMPLE_RATE;
}

// The arguments, or the exit code of a usage error.
std::variant<RenderArguments, int> parseRenderArguments(const Arguments& args) {
  RenderArguments parsed;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option given as the last argument has no value, so it falls to the starts_with branch
    // below and gives the usage.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--sound-font" && hasValue) {
      parsed.soundFont = args[++i];
    } else if (arg == "--rate" && hasValue) {
      if (!parseRate(args[++i], parsed.format.sampleRate))
        return renderUsage("the rate must be a whole number of Hz from 8000 to 96000");
    } else if (arg.starts_with("--")) {
      return renderUsage(nullptr);
    } else {
      files.push_back(arg);
    }
  }
  // Options may stand before, between or after the two paths; a later --rate or --sound-font
  // replaces an earlier one.
  if (files.size() != 2) return renderUsage(nullptr);
  parsed.input = files[0];
  parsed.output = files[1];
  const std::optional<AudioFileType> type = audioFileTypeOfPath(parsed.output);
  if (!type) return renderUsage("the output file must end in .wav or .flac");
  parsed.format.type = *type;
  return parsed;
}

}  // namespace

int renderCommand(const Arguments& args) {
  const auto parsed = parseRenderArguments(args);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  const RenderArguments& render = std::get<RenderArguments>(parsed);

  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  StderrMessages messages;
  if (!openForCli(*state, messages, render.input)) return 1;

  // Without --sound-font the one found by findGmSoundFont is used; an empty result means none was
  // found.
  const std::string soundFont = render.soundFont.empty() ? findGmSoundFont() : render.soundFont;
  if (soundFont.empty()) {
    std::fprintf(stderr,
                 "sonvel-cli: no General MIDI sound font is installed; name one with "
                 "--sound-font FILE\n");
    return 1;
  }
  ModuleRenderer renderer;
  const RenderOutcome outcome =
      renderer.render(songRenderJob(*state, soundFont, render.format, render.output), {});
  // Any status other than Written is a failure, reported with outcome.error and exit code 1.
  if (outcome.status != RenderOutcome::Status::Written) {
    std::fprintf(stderr, "sonvel-cli: %s\n", outcome.error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sonvel::cli
