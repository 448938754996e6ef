#include "midifile/MidiFileWriter.h"

#include <algorithm>
#include <initializer_list>

#include "model/SafeFile.h"

namespace sonvel {

namespace {

constexpr uint8_t META = 0xFF;
constexpr uint8_t META_LYRIC = 0x05;
constexpr uint8_t META_TRACK_NAME = 0x03;
// One tick is one millisecond when the tempo is division × 1000 µs per quarter; the tempo field
// holds 24 bits, so the division can be at most this.
constexpr int32_t MAX_MS_DIVISION = 0xFFFFFF / 1000;

UserMessage eventMisalignedMessage() {
  return {"Midi data was misaligned! Try undoing.", "Error", MessageIcon::Error};
}

UserMessage timingMisalignedMessage() {
  return {"Midi timing data was misaligned! Cut and Paste to restore ordering.", "Error",
          MessageIcon::Error};
}

// Byte by byte: a range insert here trips a false overflow warning of g++ 12 at -O3.
void putBytes(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) out.push_back(b);
}

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void putText(std::vector<uint8_t>& out, std::string_view text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

bool isChannelMessage(uint32_t message) {
  uint32_t kind = kindOf(message);
  return kind >= 0x80 && kind <= 0xE0;
}

int messageLength(uint32_t message) {
  uint32_t kind = kindOf(message);
  return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
}

int highestChannel(const EventStore& store) {
  int highest = 0;
  for (const TimedMessage& event : store.songEvents)
    highest = std::max(highest, channelOf(event.message));
  return highest;
}

// What one save has said already: the timing message is shown once per save.
struct SaveReport {
  MessageSink& messages;
  bool timingReported = false;
};

void putTempoAndMeter(std::vector<uint8_t>& out, const SongTiming& timing, int32_t division) {
  const uint32_t tempo = static_cast<uint32_t>(division) * 1000;
  putBytes(out, {0x00, META, 0x51, 0x03});
  out.push_back(static_cast<uint8_t>(tempo >> 16));
  put16(out, tempo);
  const uint8_t numerator = timing.beatsPerMeasure == 4 ? 4 : 3;
  putBytes(out, {0x00, META, 0x58, 0x04, numerator, 0x02, 0x18, 0x08});
}

// The time since the track's previous item; an item earlier than that is written at delta 0.
void putDelta(std::vector<uint8_t>& out, int32_t time, int32_t& previousTime, SaveReport& report) {
  int64_t delta = int64_t{time} - previousTime;
  if (delta < 0) {
    delta = 0;
    if (!report.timingReported) report.messages.showMessage(timingMisalignedMessage());
    report.timingReported = true;
  }
  previousTime = time;
  writeVarLen(out, static_cast<uint32_t>(delta));
}

// Channel x's events in song order; stops at the first event that is no channel message.
void putChannelEvents(std::vector<uint8_t>& out, const EventStore& store, int channel,
                      int32_t& previousTime, SaveReport& report) {
  for (const TimedMessage& event : store.songEvents) {
    if (channelOf(event.message) != channel) continue;
    if (!isChannelMessage(event.message)) {
      report.messages.showMessage(eventMisalignedMessage());
      return;
    }
    putDelta(out, event.time, previousTime, report);
    out.push_back(static_cast<uint8_t>(statusOf(event.message)));
    out.push_back(static_cast<uint8_t>(data1Of(event.message)));
    if (messageLength(event.message) == 3)
      out.push_back(static_cast<uint8_t>(data2Of(event.message)));
  }
}

// Lyrics keep list order; one out of time order is written with delta 0 and reported like an
// event out of order.
void putLyrics(std::vector<uint8_t>& out, const EventStore& store, int32_t& previousTime,
               SaveReport& report) {
  for (const TextEvent* lyric = store.lyricList.head(); lyric != nullptr; lyric = lyric->next) {
    putDelta(out, lyric->time, previousTime, report);
    putBytes(out, {META, META_LYRIC});
    putText(out, lyric->textView());
  }
}

}  // namespace

int writeVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  for (int i = count - 1; i > 0; --i) out.push_back(groups[i] | 0x80);
  out.push_back(groups[0]);
  return count;
}

std::vector<uint8_t> buildMidiFile(const EventStore& store, const SongTiming& timing,
                                   const ChannelPrograms& programs, MessageSink& messages) {
  const int channelTracks = highestChannel(store) + 1;
  const bool hasLyrics = !store.lyricList.empty();
  const int trackCount = channelTracks + (hasLyrics ? 1 : 0);
  // msPerBeat comes from the song; a division beyond the tempo field's reach would break the
  // one-tick-per-millisecond time base and move every event.
  const int32_t division = std::clamp(timing.msPerBeat, 0, MAX_MS_DIVISION);

  std::vector<uint8_t> out;
  out.reserve(64 + static_cast<size_t>(trackCount) * 64 +
              static_cast<size_t>(store.songEvents.count) * 5);
  putBytes(out, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});
  put16(out, static_cast<uint32_t>(trackCount));
  put16(out, static_cast<uint32_t>(division));

  SaveReport report{messages};
  for (int track = 0; track < trackCount; ++track) {
    putBytes(out, {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    const size_t bodyStart = out.size();
    if (track == 0) putTempoAndMeter(out, timing, division);
    // A seventeenth track (lyrics while channel index 15 is used) has no channel of its own: it
    // carries neither a program change nor a name, only the lyrics.
    if (track < 16) {
      putBytes(out, {0x00, static_cast<uint8_t>(0xC0 + track),
                     static_cast<uint8_t>(programs[static_cast<size_t>(track)])});
      putBytes(out, {0x00, META, META_TRACK_NAME});
      putText(out, store.trackName(track).textView());
    }
    int32_t previousTime = 0;
    if (track < channelTracks) putChannelEvents(out, store, track, previousTime, report);
    if (hasLyrics && track == trackCount - 1) putLyrics(out, store, previousTime, report);
    putBytes(out, {0x00, META, 0x2F, 0x00});
    const uint32_t length = static_cast<uint32_t>(out.size() - bodyStart);
    for (int i = 0; i < 4; ++i)
      out[bodyStart - 4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  }
  return out;
}

UserMessage midiSaveFailedMessage(const std::string& reason) {
  return {"There has been an error saving the MIDI file: " + reason + ".",
          std::string(SONVEL_ERROR), MessageIcon::Error};
}

bool writeMidiFile(const std::string& path, const EventStore& store, const SongTiming& timing,
                   const ChannelPrograms& programs, MessageSink& messages) {
  const std::vector<uint8_t> bytes = buildMidiFile(store, timing, programs, messages);
  const SaveResult saved = saveFileAtomically(path, bytes);
  if (!saved.ok) messages.showMessage(midiSaveFailedMessage(saved.reason()));
  return saved.ok;
}

}  // namespace sonvel
