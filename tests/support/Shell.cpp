/*
 * Helpers for tests that run outside programs or read files. runShell runs a command line through
 * popen and collects its standard output and exit code. readFile reads a whole file as bytes.
 * toolsOnPath checks each PATH directory for the named executables and fails with a list of the
 * missing ones.
 */
#include "support/Shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sonvel::test {

ShellResult runShell(const std::string& command) {
  ShellResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  // If popen fails, the result keeps exitCode -1 and an empty out.
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  // pclose returns a wait status. A command killed by a signal has no exit code, so it reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

bool onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  size_t start = 0;
  // The test is `<=`, not `<`, so a trailing colon still yields a final empty entry. Then find
  // returns npos, end becomes size, and the directory is ".".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry is the current directory, as the shell reads it.
    const std::string dir = end == start ? "." : dirs.substr(start, end - start);
    std::string path = dir;
    path += '/';
    path += name;
    if (::access(path.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

::testing::AssertionResult toolsOnPath(std::initializer_list<const char*> names) {
  std::string missing;
  for (const char* name : names) {
    if (!onPath(name)) missing += std::string(missing.empty() ? "" : ", ") + name;
  }
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "missing tools: " << missing << " (scripts/setup.sh installs them)";
}

}  // namespace sonvel::test
