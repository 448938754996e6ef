/*
 * Picks an export file type from a path's extension, compared without regard to case, so that
 * callers can tell a WAV path from a FLAC one or turn the path away.
 */
#include "midiio/AudioRenderer.h"

#include <algorithm>
#include <cctype>

namespace sonvel {
namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Compares only the last suffix.size() characters. The casts to unsigned char keep tolower
  // defined for bytes above 127.
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

// For example, "Take1.FLAC" gives Flac, but "song.wav.bak" gives nothing, because only the end of
// the path is looked at.
std::optional<AudioFileType> audioFileTypeOfPath(std::string_view path) {
  if (endsWithIgnoringCase(path, ".wav")) return AudioFileType::Wav;
  if (endsWithIgnoringCase(path, ".flac")) return AudioFileType::Flac;
  return std::nullopt;
}

}  // namespace sonvel
