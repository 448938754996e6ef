#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sonvel::test {

// A server or recorder a test starts and ends itself: started with posix_spawn, standard
// output to a file when given (else discarded), ended with SIGTERM (SIGKILL after 3 s) by its
// own pid when the object goes, and with SIGTERM when the process that started it ends. Create
// it on a thread that outlives it (the test's own), since the end of the starting thread counts.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& stdoutPath = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  bool running();
  void stop();

 private:
  int pid_ = -1;
};

// Runs a command to its end; its exit status, or -1 when it could not run.
int runCommand(const std::vector<std::string>& argv);

// Polls until done() holds or the time is up; whether it held.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

// A fresh empty directory under /tmp.
std::string makeTempDir();

}  // namespace sonvel::test
