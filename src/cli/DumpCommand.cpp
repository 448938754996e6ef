// sonvel-cli dump FILE: opens FILE as File > Open does and prints the state as one JSON object.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/OpenCommand.h"
#include "cli/Commands.h"
#include "cli/JsonDump.h"

namespace sonvel::cli {

int dumpCommand(const Arguments& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: sonvel-cli dump FILE\n");
    return 2;
  }
  const std::string& path = args[0];
  std::unique_ptr<AppState> state = std::make_unique<AppState>();
  MessageList messages;
  const ReadStatus status = openSong(*state, messages, path);

  // A file that cannot be opened loads as an empty song, as in the window; here it is not
  // reported as read.
  const bool read = status == ReadStatus::Read;
  writeSongJson(stdout, *state, read, messages.shown);
  std::fputc('\n', stdout);
  if (std::fflush(stdout) != 0) return 1;

  if (status == ReadStatus::NotOpened) {
    std::fprintf(stderr, "sonvel-cli: %s: the file could not be opened\n", path.c_str());
    return 1;
  }
  if (status == ReadStatus::Refused) {
    for (const UserMessage& message : messages.shown) {
      std::fprintf(stderr, "sonvel-cli: %s: %s\n", path.c_str(), message.text.c_str());
    }
    return 1;
  }
  return 0;
}

}  // namespace sonvel::cli
