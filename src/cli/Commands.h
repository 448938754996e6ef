#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"

namespace sonvel::cli {

// Every subcommand takes the arguments that follow its name and returns the exit code:
// 0 success, 1 a file could not be read or written (the message on standard error),
// 2 a usage or script error. Each lives in its own file, src/cli/<Name>Command.cpp, and has
// one row in the table of main.cpp. A subcommand keeps its AppState on the heap: the drum bank
// alone is 62 KiB.
using Arguments = std::vector<std::string>;

int dumpCommand(const Arguments& args);
int runCommand(const Arguments& args);
int convertCommand(const Arguments& args);
int drumsCommand(const Arguments& args);
int renderCommand(const Arguments& args);
int commandsCommand(const Arguments& args);

}  // namespace sonvel::cli
