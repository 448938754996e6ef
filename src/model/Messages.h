#pragma once

#include <string>
#include <string_view>

namespace sonvel {

enum class MessageIcon { Error, Warning, Information };

// A message box as the user sees it: exact text and caption.
struct UserMessage {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::Error;
};

// Where the core shows its message boxes: real boxes in the window, standard error or a list
// in the CLI, a recording in tests.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void showMessage(const UserMessage& message) = 0;
};

// The caption of every failure that is ours rather than the file's ("Sonvel Error").
inline constexpr std::string_view SONVEL_ERROR = "Sonvel Error";
inline constexpr std::string_view SONVEL_WARNING = "Sonvel Warning";

}  // namespace sonvel
