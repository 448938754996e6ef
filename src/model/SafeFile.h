#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sonvel {

// The outcome of a whole-file save: ok, or the system's reason for the failure.
struct SaveResult {
  bool ok = false;
  int error = 0;  // errno of the step that failed; 0 when ok
  std::string reason() const;
};

// Replaces the file at path with bytes, all or nothing: the bytes go to a temporary file in the
// same directory, which is flushed to disk and then renamed over path. On any failure the
// temporary file is removed and a file already at path is left as it was. A new file gets the
// usual permissions (0666 less the umask); a replaced file keeps its permission bits.
SaveResult saveFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace sonvel
