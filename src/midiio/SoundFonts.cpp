/*
 * Tries three fixed sound font paths in list order and returns the first that is a regular file.
 */
#include "midiio/SoundFonts.h"

#include <filesystem>

namespace sonvel {
namespace {

// Larger and better sound fonts first.
constexpr const char* SOUNDFONTS[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

}  // namespace

std::string findGmSoundFont() {
  for (const char* path : SOUNDFONTS) {
    // The error_code overload reports a failed check as absent rather than throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

}  // namespace sonvel
