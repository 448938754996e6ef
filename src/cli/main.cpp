// sonvel-cli: the command-line companion. Runs the same core code as the window, from the
// program's start-up state, without Qt or audio.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Commands.h"

namespace {

using sonvel::cli::Arguments;

struct Subcommand {
  const char* name;
  const char* arguments;  // shown in the usage line
  int (*run)(const Arguments&);
};

// One row per subcommand; each is implemented in src/cli/<Name>Command.cpp.
constexpr Subcommand SUBCOMMANDS[] = {
    {"dump", "FILE", sonvel::cli::dumpCommand},
    {"run", "SCRIPT", sonvel::cli::runCommand},
    {"convert", "IN.mid OUT.mid", sonvel::cli::convertCommand},
    {"drums", "IN.mid OUT.vdr", sonvel::cli::drumsCommand},
    {"render", "IN.mid OUT.wav|OUT.flac [--sound-font FILE] [--rate HZ]",
     sonvel::cli::renderCommand},
    {"commands", "", sonvel::cli::commandsCommand},
};

int usage() {
  std::fprintf(stderr, "usage:");
  const char* separator = " ";
  for (const Subcommand& command : SUBCOMMANDS) {
    std::fprintf(stderr, "%ssonvel-cli %s%s%s\n", separator, command.name,
                 *command.arguments ? " " : "", command.arguments);
    separator = "       ";
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const Subcommand& command : SUBCOMMANDS) {
    if (std::strcmp(argv[1], command.name) == 0) {
      return command.run(Arguments(argv + 2, argv + argc));
    }
  }
  return usage();
}
