/*
 * Tracks whether the song differs from its saved state by hashing everything a save writes into a
 * 64-bit fingerprint and comparing it with the one recorded at the last open, start or save.
 * refreshSongStatus updates the current fingerprint and title after edits, and markSongSaved makes
 * the current state the saved one. settleUnsavedChanges guards commands with the save question,
 * and saveCommand keeps an original as NAME~ before this run first overwrites it.
 */
#include "app/SongDocument.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/AppState.h"
#include "app/SaveCommand.h"
#include "app/UserInterface.h"
#include "midifile/MidiFileWriter.h"
#include "model/SafeFile.h"

namespace sonvel {
namespace {

// A fast 64-bit hash over the song's bytes: 16 bytes per step folded through a 64x64->128-bit
// multiply. A 2,097,152-event song hashes in a few milliseconds, so it can run after every
// command.
class Hasher {
 public:
  // Consumes 16 bytes per mix; the 0 to 15 leftover bytes are zero-padded and mixed with the
  // length, so inputs differing only by trailing zero bytes still hash differently.
  void add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t left = size;
    while (left >= 16) {
      state_ = mix(read64(bytes) ^ K1 ^ state_, read64(bytes + 8) ^ K2);
      bytes += 16;
      left -= 16;
    }
    uint64_t tail[2] = {0, 0};
    std::memcpy(tail, bytes, left);
    state_ = mix(tail[0] ^ K1 ^ state_, tail[1] ^ K2 ^ (static_cast<uint64_t>(size) << 8));
  }
  template <typename T>
  void addValue(const T& value) {
    add(&value, sizeof value);
  }
  uint64_t value() const { return mix(state_ ^ K3, K1); }

 private:
  static constexpr uint64_t K1 = 0xa0761d6478bd642full;
  static constexpr uint64_t K2 = 0xe7037ed1a0b428dbull;
  static constexpr uint64_t K3 = 0x8ebc6af09c88c6e3ull;

  static uint64_t read64(const unsigned char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  static uint64_t mix(uint64_t a, uint64_t b) {
    // The full 128-bit product is folded by XORing its halves, so high bits of the inputs reach
    // the low bits of the result.
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
  }

  uint64_t state_ = 0;
};

void addTexts(Hasher& hasher, const TextEventList& list) {
  hasher.addValue(list.size());
  for (const TextEvent* node = list.head(); node; node = node->next) {
    const std::string_view text = node->textView();
    hasher.addValue(node->time);
    hasher.add(text.data(), text.size());
  }
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string songName(const DocumentState& document) {
  return document.currentPath.empty() ? "Untitled" : baseName(document.currentPath);
}

UserMessage originalNotKeptMessage(const std::string& copy, const std::string& reason) {
  return {"The original file could not be kept as " + copy + ": " + reason +
              "\nThe song was not saved.",
          std::string(SONVEL_ERROR), MessageIcon::Error};
}

// Before the first overwrite of a file this run did not write: the reader keeps only what the
// song holds, so the file may have had more (system exclusive, markers, tempo changes). Its
// bytes go beside it as NAME~, replacing an older copy. False when that copy failed; the file
// is then not overwritten.
bool keepOriginalOnce(DocumentState& document, MessageSink& messages, const std::string& path) {
  // A path already kept or written this run needs no second copy, so later saves overwrite it
  // directly.
  if (document.ownFiles.count(path)) return true;
  std::ifstream original(path, std::ios::binary);
  // A file that cannot be opened has nothing to keep and does not block the save.
  if (!original) return true;  // nothing there to keep
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(original),
                                   std::istreambuf_iterator<char>()};
  if (original.bad()) {
    messages.showMessage(originalNotKeptMessage(path + "~", "the file could not be read"));
    return false;
  }
  const SaveResult kept = saveFileAtomically(path + "~", bytes);
  if (!kept.ok) {
    messages.showMessage(originalNotKeptMessage(path + "~", kept.reason()));
    return false;
  }
  document.ownFiles.insert(path);
  return true;
}

void showTitle(const AppState& app, UserInterface& ui) {
  ui.showTitle(windowTitle(app.document));
}

}  // namespace

// Counts and sizes go in beside the data they describe, the timing values one by one, and the
// channel programs and drum bank as raw bytes.
uint64_t songFingerprint(const AppState& app) {
  Hasher hasher;
  const EventArray& events = app.store.songEvents;
  hasher.addValue(events.count);
  hasher.add(events.data(), sizeof(TimedMessage) * static_cast<size_t>(events.count));
  addTexts(hasher, app.store.trackNameList);
  addTexts(hasher, app.store.lyricList);
  const SongTiming& timing = app.timing;
  for (int32_t value :
       {timing.msPerStep, timing.msPerBeat, timing.beatsPerMeasure, timing.stepsPerMeasure}) {
    hasher.addValue(value);
  }
  hasher.addValue(app.channelPrograms);
  hasher.addValue(app.drumBank);
  return hasher.value();
}

bool songChanged(const DocumentState& document) {
  return document.fingerprint != document.savedFingerprint;
}

std::string windowTitle(const DocumentState& document) {
  const bool changed = songChanged(document);
  // Examples: no file and unchanged gives "Sonvel"; no file and changed gives "Untitled* -
  // Sonvel"; /x/a.mid unchanged gives "a.mid - Sonvel".
  if (document.currentPath.empty() && !changed) return "Sonvel";
  return songName(document) + (changed ? "*" : "") + " - Sonvel";
}

// Makes both fingerprints equal, so songChanged stays false until a refresh finds an edit; the
// title and onSongSettled are left untouched.
void beginDocument(AppState& app, const std::string& path) {
  DocumentState& document = app.document;
  document.currentPath = path;
  document.fingerprint = songFingerprint(app);
  document.savedFingerprint = document.fingerprint;
}

void markSongSaved(AppState& app, UserInterface& ui, const std::string& path) {
  beginDocument(app, path);
  if (app.document.onSongSettled) app.document.onSongSettled();
  showTitle(app, ui);
}

void refreshSongStatus(AppState& app, UserInterface& ui) {
  app.document.fingerprint = songFingerprint(app);
  showTitle(app, ui);
}

bool settleUnsavedChanges(AppState& app, UserInterface& ui) {
  // Refreshing first catches edits made since the last refresh, so the question is asked only when
  // the song really differs.
  refreshSongStatus(app, ui);
  DocumentState& document = app.document;
  if (!songChanged(document)) return true;
  switch (ui.askSaveChanges(songName(document))) {
    case SaveChangesAnswer::Save:
      // Save returns false when its Save as dialog is cancelled or the write fails, which the
      // caller treats like Cancel.
      return saveCommand(app, ui);
    case SaveChangesAnswer::Discard:
      if (document.onSongSettled) document.onSongSettled();
      return true;
    case SaveChangesAnswer::Cancel:
      break;
  }
  return false;
}

bool saveCommand(AppState& app, UserInterface& ui) {
  DocumentState& document = app.document;
  if (document.currentPath.empty()) return saveAsDocument(app, ui);
  const std::string path = document.currentPath;
  // The original is kept before the write, and a failure there stops the save before the file is
  // touched.
  if (!keepOriginalOnce(document, ui, path)) return false;
  if (!writeMidiFile(path, app.store, app.timing, app.channelPrograms, ui)) return false;
  markSongSaved(app, ui, path);
  return true;
}

bool saveAsDocument(AppState& app, UserInterface& ui) {
  const std::optional<std::string> written = saveAsCommand(app, ui, app.shell.lastSavePath);
  if (!written) return false;
  app.document.ownFiles.insert(*written);
  markSongSaved(app, ui, *written);
  return true;
}

}  // namespace sonvel
