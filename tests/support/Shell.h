#pragma once

#include <filesystem>
#include <string>

namespace sonvel::test {

struct ShellResult {
  int exitCode = -1;  // -1 when the command could not run or did not exit normally
  std::string out;    // standard output
};

// Runs a command line through the shell and collects its standard output.
ShellResult runShell(const std::string& command);

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace sonvel::test
