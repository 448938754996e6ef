#include "drums/DrumFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "model/SafeFile.h"

namespace sonvel {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file if it is exactly the image's size; empty otherwise.
std::vector<uint8_t> readImage(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  // One byte more than the image, to tell a longer file from an exact one.
  std::vector<uint8_t> bytes(DRUM_FILE_SIZE + 1);
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (read != DRUM_FILE_SIZE || std::ferror(file.get())) return {};
  bytes.resize(DRUM_FILE_SIZE);
  return bytes;
}

}  // namespace

UserMessage drumFileOpenFailedMessage() {
  return {"There has been an error opening the .vdr file.", std::string(SONVEL_ERROR),
          MessageIcon::Error};
}

UserMessage drumFileSaveFailedMessage() {
  return {"There has been an error saving the .vdr file.", std::string(SONVEL_ERROR),
          MessageIcon::Error};
}

bool loadDrumFile(const std::string& path, DrumBank& bank, MessageSink& messages) {
  const std::vector<uint8_t> image = readImage(path);
  if (image.empty()) {
    messages.showMessage(drumFileOpenFailedMessage());
    return false;
  }
  std::memcpy(&bank, image.data(), DRUM_FILE_SIZE);
  // Everything that reads the song pattern relies on its terminator; a file without one gets
  // it in the last byte, and a file with one stays byte for byte as it was.
  if (std::memchr(bank.songPattern, '\0', sizeof bank.songPattern) == nullptr)
    bank.songPattern[SONG_PATTERN_SIZE - 1] = '\0';
  return true;
}

bool saveDrumFile(const std::string& path, const DrumBank& bank, MessageSink& messages) {
  const auto* image = reinterpret_cast<const uint8_t*>(&bank);
  if (!saveFileAtomically(path, std::span(image, DRUM_FILE_SIZE)).ok) {
    messages.showMessage(drumFileSaveFailedMessage());
    return false;
  }
  return true;
}

}  // namespace sonvel
