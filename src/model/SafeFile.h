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

// A file written in pieces that replaces the file at path only when committed, with the same
// guarantees as saveFileAtomically: until commit() succeeds, path is left as it was, and a
// pending file that is destroyed uncommitted removes its temporary file.
class PendingFile {
 public:
  // Creates the temporary file beside path; fd() is -1 when that failed.
  explicit PendingFile(const std::string& path);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The temporary file to write to, or -1 (then error() holds the errno of the failure).
  int fd() const { return fd_; }
  int error() const { return error_; }
  // Flushes the temporary file to disk and renames it over path.
  SaveResult commit();

 private:
  SaveResult fail(int error);

  std::string path_;
  std::string directory_;
  std::string tempName_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace sonvel
