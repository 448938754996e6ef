#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/EventStore.h"
#include "model/Messages.h"
#include "model/SongTiming.h"

namespace sonvel {

// Appends value (0 to 0x0FFFFFFF in a valid file) as a variable-length quantity: groups of 7
// bits, most significant first, the top bit set on every byte but the last. Returns the number
// of bytes appended. Larger values get a fifth group rather than losing their top bits.
int writeVarLen(std::vector<uint8_t>& out, uint32_t value);

// The song as a format 1 file with one tick per millisecond: one track per channel from 0 up to
// the highest channel used (tempo and time signature in track 0; each track opens with its
// program change and its name), plus a last track for the lyrics when there are any. Events out
// of time order or with a status that is no channel message are reported to messages (caption
// "Error") as they are met.
std::vector<uint8_t> buildMidiFile(const EventStore& store, const SongTiming& timing,
                                   const ChannelPrograms& programs, MessageSink& messages);

// Save as: builds the file and puts it at path all or nothing. A file that cannot be written
// is reported (caption "Sonvel Error") and leaves what was at path untouched. Returns whether
// the file was written.
bool writeMidiFile(const std::string& path, const EventStore& store, const SongTiming& timing,
                   const ChannelPrograms& programs, MessageSink& messages);

// The message for a file that could not be written, with the system's reason.
UserMessage midiSaveFailedMessage(const std::string& reason);

}  // namespace sonvel
