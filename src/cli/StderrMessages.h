#pragma once

#include <cstdio>
#include <string>

#include "model/Messages.h"

namespace sonvel {
struct AppState;
}

namespace sonvel::cli {

// Shows each message box on standard error as it comes, as "sonvel-cli: FILE: text", FILE being
// the file the current step works on.
class StderrMessages : public MessageSink {
 public:
  std::string file;
  int shown = 0;

  void showMessage(const UserMessage& message) override {
    std::fprintf(stderr, "sonvel-cli: %s: %s\n", file.c_str(), message.text.c_str());
    ++shown;
  }
};

// Opens path into state as File > Open does, its messages going to messages. False, with the
// reason on standard error, when the file was not read (not opened, or refused).
bool openForCli(AppState& state, StderrMessages& messages, const std::string& path);

}  // namespace sonvel::cli
