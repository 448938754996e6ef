#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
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

// Success when every named program is found on PATH; otherwise a failure that names the
// missing ones. scripts/setup.sh installs every tool a test needs, so a test asserts this
// rather than skipping: a missing tool must fail the run, never pass it over.
::testing::AssertionResult toolsOnPath(std::initializer_list<const char*> names);

}  // namespace sonvel::test
