// Standard MIDI File reader.
//
// Contents
//   1. messages and time conversion
//   2. the k-way merge of tracks in time order
//   3. the reader: chunk scan, header, track chunks, events, meta events
//   4. entry points

#include "midifile/MidiFileReader.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace sonvel {

// 1. Messages and time conversion ---------------------------------------------------------

UserMessage invalidHeaderMessage() {
  return {"This file does not have a valid MIDI header!", "Error", MessageIcon::Error};
}

UserMessage unsupportedFormatMessage() {
  return {"This MIDI file type can not be loaded for editing!", "Error", MessageIcon::Error};
}

UserMessage smpteTimingMessage() {
  return {"This file contains SMTPE timing so no beat alignment!", "Warning", MessageIcon::Warning};
}

namespace {

// 2. K-way merge ----------------------------------------------------------------------------
//
// mergeAtOffset places, at each time t, the inserted events before the insert's first note-on
// of time t ahead of the song's events of time t, and the rest after them. Folding sorted
// tracks T1..Tn in one at a time therefore orders the events of time t as Pn..P1 S1..Sn, where
// Pk is track k's run of time t before its first note-on there and Sk the rest of that run.
// This merge produces that order directly: the key of an event is its time, then whether it
// belongs to a P (0) or an S (1) run, then the track's rank, descending among P runs and
// ascending among S runs. Within a track the key never decreases, so a tournament over the track
// heads is enough.

struct Run {
  const TimedMessage* at;
  const TimedMessage* end;
  int32_t noteOnTime;  // time of the last note-on taken from this run, -1 for none
};

bool isNoteOnStatus(uint32_t message) {
  return kindOf(message) == 0x90u;
}

uint64_t headKey(const Run& run, uint32_t rank, uint32_t runCount) {
  const TimedMessage& e = *run.at;
  const bool late = isNoteOnStatus(e.message) || run.noteOnTime == e.time;
  const uint32_t order = late ? (1u << 31) | rank : runCount - 1 - rank;
  return (static_cast<uint64_t>(static_cast<uint32_t>(e.time)) << 32) | order;
}

// Merges sorted runs (rank = position in runs: the order in which they would be folded in)
// into out, which must have room for all of them. Returns the count written.
//
// A tree of losers over the run heads: leaves k..2k-1 are the runs, node i > 0 holds the loser
// of the match played there, top the overall winner; an exhausted run's key is the largest.
int32_t mergeRuns(std::vector<Run>& runs, TimedMessage* out) {
  constexpr uint64_t EXHAUSTED = UINT64_MAX;
  struct Entry {
    uint64_t key;  // the run's head key, kept beside the run so a match needs no lookup
    uint32_t run;
  };
  const uint32_t k = static_cast<uint32_t>(runs.size());
  if (k == 0) return 0;
  int64_t total = 0;
  std::vector<Entry> loser(k), winner(size_t{2} * k);
  for (uint32_t r = 0; r < k; ++r) {
    winner[k + r] = {runs[r].at != runs[r].end ? headKey(runs[r], r, k) : EXHAUSTED, r};
    total += runs[r].end - runs[r].at;
  }
  for (uint32_t node = k - 1; node > 0; --node) {
    const Entry& a = winner[size_t{2} * node];
    const Entry& b = winner[size_t{2} * node + 1];
    const bool aWins = a.key <= b.key;
    winner[node] = aWins ? a : b;
    loser[node] = aWins ? b : a;
  }
  Entry top = k > 1 ? winner[1] : winner[k];

  int32_t n = 0;
  for (int64_t left = total; left > 0; --left) {
    Run& run = runs[top.run];
    const TimedMessage e = *run.at++;
    out[n++] = e;
    if (isNoteOnStatus(e.message)) run.noteOnTime = e.time;
    top.key = run.at != run.end ? headKey(run, top.run, k) : EXHAUSTED;
    // Replay the matches on the way from the leaf to the root.
    for (uint32_t node = (top.run + k) / 2; node > 0; node /= 2) {
      if (loser[node].key < top.key) std::swap(loser[node], top);
    }
  }
  return n;
}

// 3. The reader ------------------------------------------------------------------------------

constexpr size_t TRACK_NAME_MAX = 31;  // a name is kept when it has 3 to 31 characters
constexpr size_t LYRIC_MAX = 31;       // a lyric is kept when it has 1 to 31 characters

// A cursor over one chunk body. Every read checks the bytes that are there; a read past the
// end fails and the chunk's parse ends.
struct Cursor {
  const uint8_t* at;
  const uint8_t* end;

  bool more() const { return at < end; }
  size_t left() const { return static_cast<size_t>(end - at); }
  bool byte(uint8_t& value) {
    if (at >= end) return false;
    value = *at++;
    return true;
  }
  bool skip(size_t count) {
    if (count > left()) return false;
    at += count;
    return true;
  }
  // A variable-length quantity: 7 bits a byte, most significant first, top bit set on all
  // but the last byte. Overlong numbers wrap in 32 bits.
  bool varLen(uint32_t& value) {
    value = 0;
    uint8_t b = 0;
    do {
      if (!byte(b)) return false;
      value = (value << 7) | (b & 0x7Fu);
    } while (b & 0x80u);
    return true;
  }
  // A text of count bytes that must lie inside the chunk.
  bool text(uint32_t count, std::string_view& value) {
    if (count > left()) return false;
    value = std::string_view(reinterpret_cast<const char*>(at), count);
    at += count;
    return true;
  }
};

class Reader {
 public:
  Reader(EventStore& store, SongTiming& timing, ChannelPrograms& programs, MessageSink& messages,
         TrackMerge merge, LastTrack lastTrack)
      : store_(store),
        timing_(timing),
        programs_(programs),
        messages_(messages),
        merge_(merge),
        lastTrack_(lastTrack) {}

  ReadOutcome read(std::span<const uint8_t> file);

 private:
  enum class ChunkResult { Continue, Fail };

  ChunkResult headerChunk(Cursor chunk);
  void trackChunk(Cursor body);
  void startTrack();
  // Returns false when the chunk's parse ends here.
  bool event(Cursor& body, uint8_t& status);
  bool metaEvent(Cursor& body);
  void storeEvent(uint32_t message);
  void storeLyric(std::string_view text);
  void copyTrackNameToChannel();
  void mergePlayBufferIntoSong();
  void settleDeferredTracks();
  void mergeDeferredTracksWhole();
  std::vector<Run> deferredRuns(int32_t count) const;

  EventStore& store_;
  SongTiming& timing_;
  ChannelPrograms& programs_;
  MessageSink& messages_;
  TrackMerge merge_;
  LastTrack lastTrack_;
  ReadOutcome outcome_;

  // For the whole file.
  float msPerTick_ = 1.0f;
  int32_t ticksPerQuarter_ = 0;
  bool smpte_ = false;
  uint8_t format_ = 0;
  bool textStored_ = false;   // a lyric has been stored from some track
  bool textsClosed_ = false;  // a later track chunk has started: no more lyrics
  int32_t trackChunks_ = 0;

  // For the current track (not reset between the chunks of a format 0 file).
  uint32_t ticks_ = 0;
  int lastChannel_ = -1;
  std::string trackName_;
  bool words_ = false;  // the track's name begins with "words": its text events are lyrics
  bool endOfTrack_ = false;

  // Composed merging: while deferring, the tracks sit one after another in playBuffer,
  // starting at these positions; songEvents and insertBuffer are brought to what
  // the per-track merges would have left by settleDeferredTracks.
  bool deferring_ = false;
  std::vector<int32_t> trackStarts_;
};

ReadOutcome Reader::read(std::span<const uint8_t> file) {
  Cursor scan{file.data(), file.data() + file.size()};
  while (scan.left() >= 4) {
    const uint8_t* word = scan.at;
    scan.at += 4;
    // The third byte tells the chunk: the 'h' of MThd or the 'r' of MTrk. Any other word is
    // passed over four bytes at a time.
    if (word[2] != 0x68 && word[2] != 0x72) continue;
    if (scan.left() < 4) break;
    // A 24-bit big-endian length in the last three bytes of the next word.
    const uint32_t length = (uint32_t{scan.at[1]} << 16) | (uint32_t{scan.at[2]} << 8) | scan.at[3];
    scan.at += 4;
    const size_t present = length < scan.left() ? length : scan.left();
    Cursor chunk{scan.at, scan.at + present};
    scan.at += present;
    if (word[2] == 0x68) {
      if (headerChunk(chunk) == ChunkResult::Fail) {
        settleDeferredTracks();
        outcome_.status = ReadStatus::Refused;
        return outcome_;
      }
    } else {
      trackChunk(chunk);
    }
  }
  const bool mergedWhole = lastTrack_ == LastTrack::Merged && deferring_;
  if (mergedWhole) {
    mergeDeferredTracksWhole();
  } else {
    settleDeferredTracks();
  }
  if (format_ == 1) copyTrackNameToChannel();
  if (smpte_) messages_.showMessage(smpteTimingMessage());
  if (lastTrack_ == LastTrack::Merged && !mergedWhole) mergePlayBufferIntoSong();
  return outcome_;
}

Reader::ChunkResult Reader::headerChunk(Cursor chunk) {
  settleDeferredTracks();
  // A header whose six bytes of fields are not all in the file is no more valid than a short one.
  if (chunk.left() < 6) {
    messages_.showMessage(invalidHeaderMessage());
    return ChunkResult::Fail;
  }
  const uint8_t* fields = chunk.at;
  const uint8_t format = fields[1];  // low byte of the format; the track count is not used
  if (format > 1) {
    messages_.showMessage(unsupportedFormatMessage());
    return ChunkResult::Fail;
  }
  format_ = format;
  const uint8_t division0 = fields[4];
  const uint8_t division1 = fields[5];
  if (division0 & 0x80u) {
    const int framesPerSecond = -static_cast<int8_t>(division0);  // 1..128
    const int ticksPerFrame = division1;
    // With no ticks per frame there is no tick length: the ms per tick stays as it was.
    if (ticksPerFrame > 0) {
      msPerTick_ = 1000.0f / static_cast<float>(framesPerSecond * ticksPerFrame);
    }
    smpte_ = true;
  } else {
    ticksPerQuarter_ = (division0 << 8) | division1;
    // At least 1 ms: the grid divides by both values (a division below 8 would give 0).
    timing_.msPerBeat = ticksPerQuarter_ > 0 ? ticksPerQuarter_ : 1;
    timing_.msPerStep = ticksPerQuarter_ >= 8 ? ticksPerQuarter_ / 8 : 1;
    smpte_ = false;
  }
  return ChunkResult::Continue;
}

void Reader::trackChunk(Cursor body) {
  endOfTrack_ = false;
  words_ = false;
  if (textStored_) textsClosed_ = true;
  if (format_ == 1) {
    startTrack();
  } else {
    settleDeferredTracks();
  }
  ++trackChunks_;

  uint8_t status = 0;  // no running status at the start of a chunk
  while (body.more() && !endOfTrack_) {
    if (!event(body, status)) break;
  }
}

// The start of a track of a format 1 file: the previous track goes into the song, its name to
// its last channel, and the tick count, channel and name start afresh.
void Reader::startTrack() {
  const bool firstOfSong =
      trackChunks_ == 0 && store_.songEvents.count == 0 && store_.playBuffer.count == 0;
  if (firstOfSong && merge_ == TrackMerge::Composed) {
    deferring_ = true;
    trackStarts_.assign(1, 0);
  } else if (deferring_) {
    trackStarts_.push_back(store_.playBuffer.count);
  } else {
    mergePlayBufferIntoSong();
    store_.playBuffer.count = 0;
  }
  copyTrackNameToChannel();
  ticks_ = 0;
  lastChannel_ = -1;
  trackName_.clear();
}

void Reader::mergePlayBufferIntoSong() {
  copyPlayBufferToInsert(store_);
  if (!mergeAtOffset(store_, 0) && !outcome_.songFullShown) {
    messages_.showMessage(songFullMessage(store_));
    outcome_.songFullShown = true;
  }
}

void Reader::copyTrackNameToChannel() {
  if (lastChannel_ >= 0 && !trackName_.empty()) store_.trackName(lastChannel_).setText(trackName_);
}

bool Reader::event(Cursor& body, uint8_t& status) {
  uint32_t delta = 0;
  if (!body.varLen(delta)) return false;
  ticks_ += delta;  // wraps in 32 bits like the file's own arithmetic

  uint8_t next = 0;
  if (!body.byte(next)) return false;
  if (next & 0x80u) {
    status = next;
  } else {
    --body.at;  // a data byte: running status reuses the previous status byte
    // With no status yet the event yields nothing; its data bytes are read as the next delta.
    if (status == 0) return true;
  }
  if (status < 0xF0) lastChannel_ = status & 0x0F;

  uint8_t data1 = 0, data2 = 0;
  switch (status >> 4) {
    case 0x8:
    case 0x9:
    case 0xA:
    case 0xB:
    case 0xE:
      if (!body.byte(data1) || !body.byte(data2)) return false;
      storeEvent(packMessage(status, data1, data2));
      return true;
    case 0xC:
      if (!body.byte(data1)) return false;
      programs_[status & 0x0F] = data1;
      return true;
    case 0xD:
      if (!body.byte(data1)) return false;
      storeEvent(packMessage(status, data1, 0));
      return true;
    default:  // 0xF
      if (status == 0xFF) return metaEvent(body);
      uint32_t length = 0;
      return body.varLen(length) && body.skip(length);
  }
}

bool Reader::metaEvent(Cursor& body) {
  uint8_t type = 0;
  if (!body.byte(type)) return false;
  uint32_t length = 0;
  std::string_view text;
  switch (type) {
    case 0x03:  // track name
      if (!body.varLen(length) || !body.text(length, text)) return false;
      if (length >= 3 && length <= TRACK_NAME_MAX) {
        trackName_.assign(text.data(), strnlen(text.data(), text.size()));
        // Only ever set: a later name of the same track does not take the words flag away.
        if (text.size() >= 5 && strncasecmp(text.data(), "words", 5) == 0) words_ = true;
      }
      return true;
    case 0x2F:  // end of track: the rest of the chunk is ignored
      endOfTrack_ = true;
      return true;
    case 0x51: {  // tempo: one length byte, then 3 bytes of microseconds per quarter
      uint8_t t0 = 0, t1 = 0, t2 = 0;
      if (!body.skip(1) || !body.byte(t0) || !body.byte(t1) || !body.byte(t2)) return false;
      const int32_t tempo = (t0 << 16) | (t1 << 8) | t2;
      if (smpte_ || tempo == 0 || ticksPerQuarter_ == 0) return true;
      // At least 1 ms per step: the grid divides by it (a tempo below 8000 us would give 0).
      timing_.msPerStep = tempo >= 8000 ? tempo / 8000 : 1;
      timing_.msPerBeat = 8 * timing_.msPerStep;
      msPerTick_ = static_cast<float>(tempo) / static_cast<float>(ticksPerQuarter_ * 1000);
      return true;
    }
    case 0x54:  // SMPTE offset: length byte and 5 data bytes
      return body.skip(6);
    case 0x58: {  // time signature: length byte, numerator, 3 more bytes
      uint8_t numerator = 0;
      if (!body.skip(1) || !body.byte(numerator) || !body.skip(3)) return false;
      timing_.beatsPerMeasure = numerator == 3 ? 3 : 4;
      timing_.stepsPerMeasure = 8 * timing_.beatsPerMeasure;
      return true;
    }
    case 0x05:  // lyric
    case 0x01:  // text: a lyric in a "words" track only
      if (!body.varLen(length) || !body.text(length, text)) return false;
      if ((type == 0x05 || words_) && !textsClosed_ && length >= 1 && length <= LYRIC_MAX) {
        storeLyric(text);
      }
      return true;
    default:
      return body.varLen(length) && body.skip(length);
  }
}

void Reader::storeEvent(uint32_t message) {
  const TimedMessage event{ticksToMs(ticks_, msPerTick_), message};
  EventArray& parsed = store_.playBuffer;
  if (deferring_) {
    // The composed merge needs every track in time order and all of them in playBuffer at
    // once; from the first event that breaks either, the tracks merge one at a time.
    const int32_t trackStart = trackStarts_.back();
    const bool backwards = parsed.count > trackStart && parsed[parsed.count - 1].time > event.time;
    if (backwards || parsed.count >= parsed.capacity() - 2) settleDeferredTracks();
  }
  parsed.appendLimited(event);
}

void Reader::storeLyric(std::string_view text) {
  store_.lyricList.append(ticksToMs(ticks_, msPerTick_))->setText(text);
  textStored_ = true;
}

// Leaves songEvents, insertBuffer and playBuffer as the per-track merges would have left them
// at this point: the song holds every deferred track but the current one, insertBuffer the
// track before the current one, and playBuffer the current track from position 0.
void Reader::settleDeferredTracks() {
  if (!deferring_) return;
  deferring_ = false;
  EventStore& s = store_;
  const int32_t trackCount = static_cast<int32_t>(trackStarts_.size());
  const TimedMessage* base = s.playBuffer.data();
  auto trackEnd = [&](int32_t t) {
    return t + 1 < trackCount ? trackStarts_[t + 1] : s.playBuffer.count;
  };

  // The song is every track before the current one; insertBuffer the last of them.
  std::vector<Run> runs = deferredRuns(trackCount - 1);
  s.songEvents.count = mergeRuns(runs, s.songEvents.data());
  if (trackCount >= 2) {
    const int32_t previous = trackCount - 2;
    const int32_t length = trackEnd(previous) - trackStarts_[previous];
    std::memcpy(s.insertBuffer.data(), base + trackStarts_[previous],
                sizeof(TimedMessage) * length);
    s.insertBuffer.count = length;
  } else {
    s.insertBuffer.count = 0;
  }

  const int32_t current = trackStarts_[trackCount - 1];
  const int32_t length = s.playBuffer.count - current;
  std::memmove(s.playBuffer.data(), base + current, sizeof(TimedMessage) * length);
  s.playBuffer.count = length;
  trackStarts_.clear();
}

// At the end of the file: every deferred track, the current one too, merged into the song at
// once; insertBuffer gets the current track and playBuffer a copy of the song, as the merge of
// the current track into the settled song would leave them.
void Reader::mergeDeferredTracksWhole() {
  deferring_ = false;
  EventStore& s = store_;
  const auto trackCount = static_cast<int32_t>(trackStarts_.size());
  std::vector<Run> runs = deferredRuns(trackCount);
  s.songEvents.count = mergeRuns(runs, s.songEvents.data());
  const int32_t current = trackStarts_[trackCount - 1];
  const int32_t length = s.playBuffer.count - current;
  std::memcpy(s.insertBuffer.data(), s.playBuffer.data() + current, sizeof(TimedMessage) * length);
  s.insertBuffer.count = length;
  s.playBuffer.copyFrom(s.songEvents);
  trackStarts_.clear();
}

// The first count deferred tracks as runs over playBuffer, in the order they were read.
std::vector<Run> Reader::deferredRuns(int32_t count) const {
  const TimedMessage* base = store_.playBuffer.data();
  const auto trackCount = static_cast<int32_t>(trackStarts_.size());
  std::vector<Run> runs;
  runs.reserve(static_cast<size_t>(count));
  for (int32_t t = 0; t < count; ++t) {
    const int32_t end = t + 1 < trackCount ? trackStarts_[t + 1] : store_.playBuffer.count;
    runs.push_back({base + trackStarts_[t], base + end, -1});
  }
  return runs;
}

// 4. Entry points ----------------------------------------------------------------------------

// The file opened for reading with its size, or nullptr when it cannot be opened or is not a
// regular file (a directory, a device).
std::FILE* openRegularFile(const std::string& path, size_t& size) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  size = static_cast<size_t>(info.st_size);
  return file;
}

// The whole file, or nothing when it cannot be opened or read.
bool loadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  size_t size = 0;
  std::FILE* file = openRegularFile(path, size);
  if (!file) return false;
  bytes.resize(size);
  const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
  const bool ok = !std::ferror(file);
  bytes.resize(got);
  std::fclose(file);
  return ok;
}

}  // namespace

bool isReadableFile(const std::string& path) {
  size_t size = 0;
  std::FILE* file = openRegularFile(path, size);
  if (file) std::fclose(file);
  return file != nullptr;
}

ReadOutcome readMidiBytes(std::span<const uint8_t> bytes, EventStore& store, SongTiming& timing,
                          ChannelPrograms& programs, MessageSink& messages, TrackMerge merge,
                          LastTrack lastTrack) {
  Reader reader(store, timing, programs, messages, merge, lastTrack);
  return reader.read(bytes);
}

ReadOutcome readMidiFile(const std::string& path, EventStore& store, SongTiming& timing,
                         ChannelPrograms& programs, MessageSink& messages) {
  std::vector<uint8_t> bytes;
  if (!loadFile(path, bytes)) return {ReadStatus::NotOpened, false};
  return readMidiBytes(bytes, store, timing, programs, messages);
}

ReadOutcome readWholeMidiFile(const std::string& path, EventStore& store, SongTiming& timing,
                              ChannelPrograms& programs, MessageSink& messages) {
  std::vector<uint8_t> bytes;
  if (!loadFile(path, bytes)) {
    // Nothing was read: the play buffer still goes through the merge a read file ends with, so
    // that the song and the play buffer are left as after any load.
    copyPlayBufferToInsert(store);
    mergeAtOffset(store, 0);
    return {ReadStatus::NotOpened, false};
  }
  return readMidiBytes(bytes, store, timing, programs, messages, TrackMerge::Composed,
                       LastTrack::Merged);
}

}  // namespace sonvel
