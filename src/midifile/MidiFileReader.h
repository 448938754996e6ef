#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/EventStore.h"
#include "model/Messages.h"
#include "model/SongTiming.h"

namespace sonvel {

// How a file load ended.
enum class ReadStatus {
  Read,       // the file was read (possibly with a warning shown)
  NotOpened,  // the file could not be opened or read: nothing was parsed; the load counts as a
              // success with an empty song, so that Open derives the drum bank from that
              // empty song too rather than keeping the previous song's
  Refused,    // not a loadable MIDI file: the reason was shown as a message box
};

// True where the load counts as a success and Open goes on to merge the last track.
inline constexpr bool loadSucceeded(ReadStatus status) {
  return status != ReadStatus::Refused;
}

// The message boxes of the reader, exact texts and captions.
UserMessage invalidHeaderMessage();      // header chunk shorter than 6 bytes
UserMessage unsupportedFormatMessage();  // format other than 0 or 1
UserMessage smpteTimingMessage();        // SMPTE division: warning after reading

// Reads a Standard MIDI File (format 0 or 1) into the song records. Call after resetSong.
//
// Each track's channel messages collect in playBuffer with times in ms (absolute ticks times
// the ms per tick in force when the event is read, single precision, truncated). In a format 1
// file each track is merged into songEvents with mergeAtOffset as the next track starts, so on
// return songEvents holds every track but the last, playBuffer holds the last track (or the
// only track of a format 0 file) and insertBuffer the track before it. The caller merges the last
// track (readWholeMidiFile does, for Open). Program changes go to channelPrograms, names of format
// 1 tracks (3-31 characters) to their last channel's trackNameList entry, lyrics (1-31 characters;
// text events of a track named "words...") of the first track that has any to lyricList, tempo and
// time signature to timing.
//
// Bad input never reads outside the bytes present: a chunk is cut at the end of the file, and
// an event, length or text that runs past the end of its chunk ends that chunk's parse and is
// dropped whole. A merge that would not fit in the arrays leaves that track out and shows
// songFullMessage once per load.
struct ReadOutcome {
  ReadStatus status = ReadStatus::Read;
  bool songFullShown = false;  // songFullMessage was shown for a refused merge
};
ReadOutcome readMidiFile(const std::string& path, EventStore& store, SongTiming& timing,
                         ChannelPrograms& programs, MessageSink& messages);

// Open's whole read: readMidiFile, then the last track merged as copyPlayBufferToInsert and
// mergeAtOffset(store, 0) merge it (songFullMessage once where that merge is refused). On
// return songEvents holds the song, insertBuffer the last track and playBuffer a copy of the
// song. Where the tracks were merged side by side, the last one joins that merge, and no
// intermediate song is built.
ReadOutcome readWholeMidiFile(const std::string& path, EventStore& store, SongTiming& timing,
                              ChannelPrograms& programs, MessageSink& messages);

// How the tracks of a format 1 file reach songEvents. Both give the same songEvents,
// insertBuffer and playBuffer.
enum class TrackMerge {
  // Tracks in time order are decoded side by side and merged in one k-way pass by the same
  // rule, which composes. Falls back to PerTrack from the first track whose times go
  // backwards or that does not fit.
  Composed,
  PerTrack,  // mergeAtOffset as each next track starts
};

// What becomes of the last track of the file.
enum class LastTrack {
  Kept,    // left in playBuffer for the caller, as readMidiFile leaves it
  Merged,  // merged into the song, as readWholeMidiFile merges it
};

// Whether path names a regular file that can be opened for reading.
bool isReadableFile(const std::string& path);

// The same on the bytes of a file already in memory (never NotOpened).
ReadOutcome readMidiBytes(std::span<const uint8_t> bytes, EventStore& store, SongTiming& timing,
                          ChannelPrograms& programs, MessageSink& messages,
                          TrackMerge merge = TrackMerge::Composed,
                          LastTrack lastTrack = LastTrack::Kept);

// The time in ms of an absolute tick count at a given ms per tick: the product is taken in
// single precision and truncated toward zero, limited to 0..INT32_MAX. Inline: the reader calls
// it for every event.
inline int32_t ticksToMs(uint32_t ticks, float msPerTick) {
  // The product itself is single precision: 4800 ticks at 1.0416666 ms per tick is 5000, not
  // the 4999 a double product would truncate to.
  const float product = static_cast<float>(ticks) * msPerTick;
  if (!(product > 0.0f)) return 0;
  if (product >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(product);
}

}  // namespace sonvel
