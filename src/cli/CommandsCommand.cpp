// sonvel-cli commands: the commands a script can name, one per line as "NAME ID".
#include <cstdio>

#include "app/Commands.h"
#include "app/MenuTable.h"
#include "cli/Commands.h"

namespace sonvel::cli {

int commandsCommand(const Arguments& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "usage: sonvel-cli commands\n");
    return 2;
  }
  for (const CommandName& command : commandNames()) {
    // An item that cannot be chosen (Patch Change) is not a command a script can run.
    if (!hasCommandRow(command.id)) continue;
    std::printf("%s %d\n", command.name.c_str(), static_cast<int>(command.id));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace sonvel::cli
