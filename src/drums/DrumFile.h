#pragma once

#include <string>

#include "drums/DrumBank.h"
#include "model/Messages.h"

namespace sonvel {

// The drum pattern file (.vdr) is the 63748-byte little-endian image of the DrumBank.
inline constexpr size_t DRUM_FILE_SIZE = sizeof(DrumBank);

UserMessage drumFileOpenFailedMessage();  // "There has been an error opening the .vdr file."
UserMessage drumFileSaveFailedMessage();  // "There has been an error saving the .vdr file."

// Replaces the bank with the file's image. The file is opened for reading only, so a read-only
// file loads. A file that cannot be read or is not exactly 63748 bytes long is refused: the
// open message is shown and the bank stays as it was. The contents are not examined,
// except that a song pattern without a terminator is cut to 127 characters.
bool loadDrumFile(const std::string& path, DrumBank& bank, MessageSink& messages);

// Writes the bank's image to path all or nothing; on failure the save message is shown and a
// file already at path stays as it was.
bool saveDrumFile(const std::string& path, const DrumBank& bank, MessageSink& messages);

}  // namespace sonvel
