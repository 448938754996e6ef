#include "platform/SystemMessages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <iostream>
#include <streambuf>

namespace sonvel {
namespace {

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
void dropJackMessage(const char*) {}

// The MIDI port library writes its messages to std::cerr, which nothing else of the window
// program uses.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

void quietSystemMessages() {
  const char* debug = std::getenv("SONVEL_DEBUG");
  if (debug != nullptr && *debug != '\0') return;
  snd_lib_error_set_handler(dropAlsaMessage);
  jack_set_error_function(dropJackMessage);
  jack_set_info_function(dropJackMessage);
  static DiscardingBuffer discard;
  std::cerr.rdbuf(&discard);
}

}  // namespace sonvel
