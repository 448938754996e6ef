/*
 * Replaces a file all or nothing. It creates a uniquely named temporary file beside the target,
 * writes into it, flushes it and renames it over the target, so the target holds either its old or
 * its new contents. PendingFile owns the temporary file's descriptor and name. fail closes and
 * unlinks that file and records the errno, and the destructor calls fail for any file still open.
 * saveFileAtomically runs the constructor, writeAll and commit in that order.
 */
#include "model/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace sonvel {

namespace {

// "a" gives ".", "/a" gives "/", and "x/y/z" gives "x/y".
std::string directoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Loops because write may store fewer bytes than asked. EINTR retries, and a zero-byte write
// becomes EIO, so a false result always leaves a non-zero errno.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Creates a new, empty temporary file beside the target. The kernel applies the umask to 0666.
int createTemporary(const std::string& directory, const std::string& baseName, std::string& name) {
  static std::atomic<unsigned> counter{0};
  // The name is directory/.base.pid.counter.tmp. It stays in the target's directory because rename
  // cannot cross file systems. The pid and the process-wide counter keep concurrent saves apart.
  const std::string prefix = directory + "/." + baseName + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    name += std::to_string(counter.fetch_add(1));
    name += ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes a taken name fail with EEXIST, the only error that tries the next counter
    // value; any other failure returns at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Makes the rename itself durable; a failure here leaves a complete file, so it is not reported.
void syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string SaveResult::reason() const {
  return ok ? std::string() : std::strerror(error);
}

PendingFile::PendingFile(const std::string& path) : path_(path) {
  if (path.empty() || path.back() == '/') {
    error_ = EISDIR;
    return;
  }
  directory_ = directoryOf(path);
  fd_ = createTemporary(directory_, baseNameOf(path), tempName_);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  // A replaced file keeps its permission bits.
  struct stat existing {};
  // When stat fails because no file exists yet, the temporary keeps 0666 less the umask. A failed
  // fchmod abandons the temporary, so fd() is -1 afterwards.
  if (::stat(path.c_str(), &existing) == 0 && ::fchmod(fd_, existing.st_mode & 07777) != 0)
    fail(errno);
}

PendingFile::~PendingFile() {
  // A descriptor that is still open means commit never ran or never got as far as closing; fail(0)
  // removes the temporary.
  if (fd_ >= 0) fail(0);
}

SaveResult PendingFile::fail(int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
  tempName_.clear();
  error_ = error;
  return {false, error};
}

SaveResult PendingFile::commit() {
  if (fd_ < 0) return {false, error_};
  if (::fsync(fd_) != 0) return fail(errno);
  // fd_ is cleared whatever close returns, since the descriptor is gone either way; fail therefore
  // never closes it twice.
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(errno);
  if (::rename(tempName_.c_str(), path_.c_str()) != 0) return fail(errno);
  // After the rename the temporary name no longer exists, so clearing it keeps fail and the
  // destructor from unlinking that name.
  tempName_.clear();
  syncDirectory(directory_);
  return {true, 0};
}

SaveResult saveFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  PendingFile file(path);
  if (file.fd() < 0) return {false, file.error()};
  // A write failure returns here. file's destructor then removes the temporary, and path is
  // untouched.
  if (!writeAll(file.fd(), bytes)) return {false, errno};
  return file.commit();
}

}  // namespace sonvel
