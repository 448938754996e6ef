#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "model/Messages.h"

namespace sonvel::cli {

// The state of the program as one JSON object on one line (no newline at the end):
// ok, messages [{text, caption}], timing, channelPrograms, trackNames, lyrics [[time, text]],
// events and undoEvents [[time, message]], songPattern, drumPatterns (32 x {stepCount,
// stepTime, hits [[step, instrument, velocity]]}). Text bytes map one to one to U+0000-U+00FF.
std::string songJson(const AppState& state, bool ok, const std::vector<UserMessage>& messages);
// The same written to file as it is built, so a large song needs no second copy in memory.
void writeSongJson(std::FILE* file, const AppState& state, bool ok,
                   const std::vector<UserMessage>& messages);

// A message sink that keeps the boxes in the order shown, for the dump's "messages".
class MessageList : public MessageSink {
 public:
  void showMessage(const UserMessage& message) override { shown.push_back(message); }
  std::vector<UserMessage> shown;
};

}  // namespace sonvel::cli
