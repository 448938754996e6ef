// Feeds arbitrary bytes to the drum pattern file loader, then builds the pattern song from the
// loaded bank and writes it into a small song, as Audition and the Drum Edit dialog's OK do.
// The bank's counts, times and song pattern come straight from the file, so every consumer
// must stay inside its arrays whatever they hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "drums/DrumBank.h"
#include "drums/DrumFile.h"
#include "drums/DrumPatternSong.h"
#include "model/EventStore.h"
#include "model/SongTiming.h"

namespace {

struct IgnoredMessages : sonvel::MessageSink {
  void showMessage(const sonvel::UserMessage&) override {}
};

std::string scratchPath() {
  return "/tmp/sonvel-drums-fuzz-" + std::to_string(getpid()) + ".vdr";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratchPath();
  static sonvel::EventStore store(4096);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  static sonvel::DrumBank bank{};
  IgnoredMessages messages;
  if (!sonvel::loadDrumFile(path, bank, messages)) return 0;
  sonvel::SongTiming timing;
  sonvel::resetSong(store);
  sonvel::buildPatternSong(store, bank, timing);
  sonvel::writePatternsIntoSong(store, bank, timing);
  return 0;
}
