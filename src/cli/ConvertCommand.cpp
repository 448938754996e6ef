// sonvel-cli convert IN.mid OUT.mid: opens IN as File > Open does and writes OUT as File > Save
// as does.
#include <cstdio>

#include "app/OpenCommand.h"
#include "cli/Commands.h"
#include "cli/StderrMessages.h"
#include "midifile/MidiFileWriter.h"

namespace sonvel::cli {

// Shared with the drums subcommand. Messages name the input file, and a NotOpened status gets its
// own line here. Other statuses rely on what openSong sent to messages, and only a fully read song
// counts as success.
bool openForCli(AppState& state, StderrMessages& messages, const std::string& path) {
  messages.file = path;
  const ReadStatus status = openSong(state, messages, path);
  if (status == ReadStatus::NotOpened)
    std::fprintf(stderr, "sonvel-cli: %s: the file could not be opened\n", path.c_str());
  return status == ReadStatus::Read;
}

int convertCommand(const Arguments& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: sonvel-cli convert IN.mid OUT.mid\n");
    return 2;
  }
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  StderrMessages messages;
  if (!openForCli(*state, messages, args[0])) return 1;
  // From here on, messages from the write name the output file instead of the input.
  messages.file = args[1];
  return writeMidiFile(args[1], state->store, state->timing, state->channelPrograms, messages) ? 0
                                                                                               : 1;
}

}  // namespace sonvel::cli
