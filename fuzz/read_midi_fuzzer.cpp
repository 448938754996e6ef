// Feeds arbitrary bytes to the MIDI file reader, once with the composed track merge and once
// merging track by track, merges the last track as Open does, and stops on any difference
// between the two. The stores are small so that the capacity limits and refused merges are
// reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "midifile/MidiFileReader.h"
#include "model/EventStore.h"

namespace {

struct IgnoredMessages : sonvel::MessageSink {
  void showMessage(const sonvel::UserMessage&) override {}
};

void open(std::span<const uint8_t> bytes, sonvel::EventStore& store, sonvel::TrackMerge merge) {
  sonvel::SongTiming timing;
  sonvel::ChannelPrograms programs{};
  IgnoredMessages messages;
  sonvel::resetSong(store);
  store.insertBuffer.count = 0;
  sonvel::readMidiBytes(bytes, store, timing, programs, messages, merge, sonvel::LastTrack::Merged);
}

bool same(const sonvel::EventArray& a, const sonvel::EventArray& b) {
  return a.count == b.count &&
         std::memcmp(a.data(), b.data(), sizeof(sonvel::TimedMessage) * a.count) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sonvel::EventStore composed(512);
  static sonvel::EventStore perTrack(512);
  const std::span<const uint8_t> bytes(data, size);
  open(bytes, composed, sonvel::TrackMerge::Composed);
  open(bytes, perTrack, sonvel::TrackMerge::PerTrack);
  if (!same(composed.songEvents, perTrack.songEvents) ||
      !same(composed.playBuffer, perTrack.playBuffer) ||
      !same(composed.insertBuffer, perTrack.insertBuffer)) {
    std::abort();
  }
  return 0;
}
