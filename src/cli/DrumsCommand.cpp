// sonvel-cli drums IN.mid OUT.vdr: opens IN as File > Open does, which derives the drum bank
// from the song, and saves the bank as the Drum Edit dialog's Save does.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/StderrMessages.h"
#include "drums/DrumFile.h"

namespace sonvel::cli {

int drumsCommand(const Arguments& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: sonvel-cli drums IN.mid OUT.vdr\n");
    return 2;
  }
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  StderrMessages messages;
  if (!openForCli(*state, messages, args[0])) return 1;
  messages.file = args[1];
  return saveDrumFile(args[1], state->drumBank, messages) ? 0 : 1;
}

}  // namespace sonvel::cli
