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

void printUsage(std::FILE* to) {
  std::fprintf(to, "usage:");
  const char* separator = " ";
  for (const Subcommand& command : SUBCOMMANDS) {
    std::fprintf(to, "%ssonvel-cli %s%s%s\n", separator, command.name,
                 *command.arguments ? " " : "", command.arguments);
    separator = "       ";
  }
  std::fprintf(to, "%ssonvel-cli --help | --version\n", separator);
}

int usage() {
  printUsage(stderr);
  return 2;
}

// --help and --version answer on standard output and succeed.
bool answeredOption(const char* argument) {
  if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
    std::printf("sonvel-cli: the Sonvel song editor's core without a window or sound card.\n");
    printUsage(stdout);
    std::printf(
        "Exit codes: 0 success, 1 a file could not be read or written, 2 a usage or"
        " script error.\n");
    return true;
  }
  if (std::strcmp(argument, "--version") == 0) {
    std::printf("sonvel-cli %s\n", SONVEL_VERSION);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  if (answeredOption(argv[1])) return 0;
  for (const Subcommand& command : SUBCOMMANDS) {
    if (std::strcmp(argv[1], command.name) == 0) {
      return command.run(Arguments(argv + 2, argv + argc));
    }
  }
  return usage();
}
