/*
 * Builds Standard MIDI File bytes for the reader tests. Hex text and variable-length numbers
 * become byte vectors, which chunk, header, track and metaText wrap into MThd and MTrk chunks
 * joined with operator+. TempFile writes the result to a temporary file that is deleted along with
 * the object.
 */
#pragma once

// Small builders for Standard MIDI File bytes in reader tests.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sonvel::test {

using Bytes = std::vector<uint8_t>;

// "00 90 3C 40" -> bytes; blanks, commas and line breaks separate bytes.
inline Bytes hex(std::string_view text) {
  Bytes out;
  // value collects one byte's two hex digits; "3C" gives 3 × 16 + 12 = 60.
  unsigned value = 0;
  int digits = 0;
  for (const char c : text) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    // Any non-hex character separates bytes, not only blanks and commas. A separator met after a
    // single digit, as in "3 C", throws.
    if (d < 0) {
      if (digits) throw std::invalid_argument("odd hex digits");
      continue;
    }
    value = value * 16 + static_cast<unsigned>(d);
    if (++digits == 2) {
      out.push_back(static_cast<uint8_t>(value));
      value = 0;
      digits = 0;
    }
  }
  if (digits) throw std::invalid_argument("odd hex digits");
  return out;
}

inline Bytes varLen(uint32_t value) {
  // Each byte carries seven bits, most significant group first, with 0x80 set on every byte but
  // the last. 480 = 3 × 128 + 96 gives 83 60, and 0 gives a single 00.
  Bytes out{static_cast<uint8_t>(value & 0x7F)};
  while (value >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
  return out;
}

// a is taken by value, so the caller's vector is left unchanged.
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A chunk with its 4-byte id and 32-bit big-endian length.
inline Bytes chunk(std::string_view id, const Bytes& body) {
  Bytes out(id.begin(), id.end());
  const auto n = static_cast<uint32_t>(body.size());
  // A body of 6 bytes gets the length 00 00 00 06.
  out.insert(out.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                         static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  return out + body;
}

inline Bytes header(int format, int tracks, uint16_t division) {
  // Format and track count are written as 16-bit fields with a zero high byte, so only values up
  // to 255 come through. The division is written big-endian.
  return chunk("MThd", {0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks),
                        static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
}

// No end-of-track event is added. track takes hex text, whereas trackOf takes bytes already built.
inline Bytes track(std::string_view events) {
  return chunk("MTrk", hex(events));
}

// A meta event at delta 0 with a text body: "00 FF type len text".
inline Bytes metaText(uint8_t type, std::string_view text) {
  Bytes out{0x00, 0xFF, type};
  out = out + varLen(static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

inline Bytes trackOf(const Bytes& events) {
  return chunk("MTrk", events);
}

// A temporary file holding bytes, removed with the object.
class TempFile {
 public:
  explicit TempFile(const Bytes& bytes, std::string_view name = "song.mid") {
    // The process id and a per-process counter give each file a distinct name, so several files in
    // one run, or test processes running at once, do not share a path.
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("sonvel-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" +
             std::string(name));
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path_.string());
    // An empty byte vector leaves the empty file that the "wb" open created.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~TempFile() { std::filesystem::remove(path_); }
  // Copying is deleted so that only one object removes the file.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace sonvel::test
