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
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = directory + "/." + baseName + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

SaveResult saveFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty() || path.back() == '/') return {false, EISDIR};
  const std::string directory = directoryOf(path);
  std::string tempName;
  int fd = createTemporary(directory, baseNameOf(path), tempName);
  if (fd < 0) return {false, errno};

  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(tempName.c_str());
    return SaveResult{false, error};
  };
  // A replaced file keeps its permission bits.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0)
    return fail(errno);
  if (!writeAll(fd, bytes)) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(tempName.c_str(), path.c_str()) != 0) return fail(errno);
  syncDirectory(directory);
  return {true, 0};
}

}  // namespace sonvel
