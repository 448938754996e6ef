/*
 * Starts helper programs for the platform tests and waits for them: spawn starts a command under
 * setpriv with its output sent to a file or discarded, ChildProcess keeps the child's pid and ends
 * it when the object goes, runCommand waits for a command to exit, and waitFor polls a condition.
 * running() sets pid_ to -1 once waitpid reports the child gone, and stop and started read that
 * state afterwards.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

// Handed to posix_spawnp, so a child inherits this process's environment, including any variables
// a test has set.
extern char** environ;

namespace sonvel::test {
namespace {

// The child is started through setpriv so that it gets SIGTERM when the test process ends
// without running its destructors (a sanitizer halting it, a crash): a private server must not
// outlive the test that started it.
int spawn(const std::vector<std::string>& command, const std::string& stdoutPath) {
  std::vector<std::string> argv{"setpriv", "--pdeathsig", "TERM", "--"};
  argv.insert(argv.end(), command.begin(), command.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = stdoutPath.empty() ? "/dev/null" : stdoutPath;
  // Descriptor 1 goes to the given file, created or truncated, and descriptor 2 always goes to
  // /dev/null.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The exec interface needs char*, and the strings in argv stay alive until posix_spawnp returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp searches PATH for setpriv; pid is set only when it returns 0.
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stdoutPath)
    : pid_(spawn(argv, stdoutPath)) {}

ChildProcess::~ChildProcess() {
  stop();
}

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG, 0 means the child still runs; any other result, whether the child was reaped or
  // an error, counts as gone.
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

void ChildProcess::stop() {
  if (!running()) return;
  kill(pid_, SIGTERM);
  // The predicate calls running(), which reaps the child and clears pid_ once it exits.
  const bool ended = waitFor([this] { return !running(); }, std::chrono::seconds(3));
  if (!ended && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

int runCommand(const std::vector<std::string>& argv) {
  const int pid = spawn(argv, "");
  if (pid <= 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, like one that could not start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string makeTempDir() {
  char pattern[] = "/tmp/sonvel-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

}  // namespace sonvel::test
