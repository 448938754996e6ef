/*
 * Serializes the program state as one line of JSON through JsonOut, which appends to a string and,
 * when given a file, writes out and clears the buffer each time it reaches 64 KiB. song lays out
 * the top-level object and hands event arrays and drum patterns to helpers. songJson keeps the
 * text whole, while writeSongJson streams it. Separators are chosen by position, so empty arrays
 * come out as [].
 */
#include "cli/JsonDump.h"

#include <charconv>
#include <cstring>
#include <span>
#include <string_view>

namespace sonvel::cli {
namespace {

// Builds the text in a buffer that is handed to a file whenever it grows large (or kept whole
// when there is no file).
class JsonOut {
 public:
  explicit JsonOut(std::FILE* file) : file_(file) {}
  // The destructor writes the tail that never reached the threshold; without a file it writes
  // nothing.
  ~JsonOut() { flush(); }

  std::string& text() { return buffer_; }

  JsonOut& raw(std::string_view s) {
    buffer_ += s;
    if (file_ && buffer_.size() >= 1 << 16) flush();
    return *this;
  }
  JsonOut& number(int64_t value) {
    char digits[24];
    // 24 characters hold any int64_t in decimal with its sign (at most 20), so to_chars always
    // fits.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return raw(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  // A JSON string of bytes, each byte the code point of the same value.
  JsonOut& string(std::string_view bytes) {
    buffer_ += '"';
    for (const char c : bytes) {
      // The byte is read as unsigned so that bytes from 0x80 up don't turn negative and fall into
      // the control-character branch.
      const auto b = static_cast<unsigned char>(c);
      if (b == '"' || b == '\\') {
        buffer_ += '\\';
        buffer_ += c;
      } else if (b < 0x20) {
        static constexpr char HEX[] = "0123456789abcdef";
        buffer_ += "\\u00";
        buffer_ += HEX[b >> 4];
        buffer_ += HEX[b & 0xF];
      } else if (b < 0x80) {
        buffer_ += c;
      } else {  // U+0080-U+00FF in UTF-8
        // Two-byte UTF-8: byte 0xE9 gives 0xC3 then 0xA9, which encodes U+00E9.
        buffer_ += static_cast<char>(0xC0 | (b >> 6));
        buffer_ += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    buffer_ += '"';
    // Appending an empty view runs raw's flush check once for the whole string, which bypasses raw
    // while it is built.
    return raw("");
  }
  void flush() {
    if (file_ && !buffer_.empty()) {
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
      buffer_.clear();
    }
  }

 private:
  std::FILE* file_;
  std::string buffer_;
};

void events(JsonOut& out, std::span<const TimedMessage> array) {
  out.raw("[");
  for (size_t i = 0; i < array.size(); ++i) {
    out.raw(i ? ",[" : "[").number(array[i].time).raw(",").number(array[i].message).raw("]");
  }
  out.raw("]");
}

void drumPatterns(JsonOut& out, const DrumBank& bank) {
  out.raw("[");
  for (int p = 0; p < DRUM_PATTERNS; ++p) {
    const DrumPattern& pattern = bank.drumPatterns[p];
    out.raw(p ? ",{\"stepCount\":" : "{\"stepCount\":").number(pattern.stepCount);
    out.raw(",\"stepTime\":").number(pattern.stepTime).raw(",\"hits\":[");
    // The first hit opens with [ and later ones with ,[, so a pattern without hits writes an empty
    // list.
    const char* separator = "[";
    for (int step = 0; step < DRUM_STEPS; ++step) {
      for (int instrument = 0; instrument < DRUM_INSTRUMENTS; ++instrument) {
        const int velocity = pattern.grid[step][instrument];
        // A velocity of zero means no hit and is left out, which keeps the list sparse.
        if (velocity == 0) continue;
        out.raw(separator).number(step).raw(",").number(instrument).raw(",").number(velocity);
        out.raw("]");
        separator = ",[";
      }
    }
    out.raw("]}");
  }
  out.raw("]");
}

void song(JsonOut& out, const AppState& state, bool ok, const std::vector<UserMessage>& messages) {
  out.raw("{\"ok\":").raw(ok ? "true" : "false").raw(",\"messages\":[");
  for (size_t i = 0; i < messages.size(); ++i) {
    out.raw(i ? ",{\"text\":" : "{\"text\":").string(messages[i].text);
    out.raw(",\"caption\":").string(messages[i].caption).raw("}");
  }
  const SongTiming& timing = state.timing;
  out.raw("],\"timing\":{\"msPerStep\":").number(timing.msPerStep);
  out.raw(",\"msPerBeat\":").number(timing.msPerBeat);
  out.raw(",\"beatsPerMeasure\":").number(timing.beatsPerMeasure);
  out.raw(",\"stepsPerMeasure\":").number(timing.stepsPerMeasure);
  out.raw("},\"channelPrograms\":[");
  for (size_t c = 0; c < state.channelPrograms.size(); ++c) {
    out.raw(c ? "," : "").number(state.channelPrograms[c]);
  }
  out.raw("],\"trackNames\":[");
  for (int c = 0; c < 16; ++c) out.raw(c ? "," : "").string(state.store.trackName(c).textView());
  out.raw("],\"lyrics\":[");
  for (const TextEvent* lyric = state.store.lyricList.head(); lyric; lyric = lyric->next) {
    out.raw(lyric == state.store.lyricList.head() ? "[" : ",[").number(lyric->time).raw(",");
    out.string(lyric->textView()).raw("]");
  }
  out.raw("],\"events\":");
  const EventArray& song = state.store.songEvents;
  events(out, {song.data(), static_cast<size_t>(song.count)});
  out.raw(",\"undoEvents\":");
  events(out, state.store.history.undoEvents());
  const DrumBank& bank = state.drumBank;
  out.raw(",\"songPattern\":")
      .string(
          std::string_view(bank.songPattern, strnlen(bank.songPattern, sizeof bank.songPattern)));
  out.raw(",\"drumPatterns\":");
  drumPatterns(out, bank);
  out.raw("}");
}

}  // namespace

std::string songJson(const AppState& state, bool ok, const std::vector<UserMessage>& messages) {
  JsonOut out(nullptr);
  song(out, state, ok, messages);
  // With no file, the buffer holds the whole text; it is moved out rather than copied.
  return std::move(out.text());
}

void writeSongJson(std::FILE* file, const AppState& state, bool ok,
                   const std::vector<UserMessage>& messages) {
  JsonOut out(file);
  song(out, state, ok, messages);
}

}  // namespace sonvel::cli
