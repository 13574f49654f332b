#include "engine/io/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileLock::Result FileLock::Acquire(const std::string& path, std::string* error) {
  Release();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return Result::Failed;
  }
  // flock belongs to the open file, not the process: a second open in this process is
  // refused as well, and SQLite's own fcntl locks on the database are not disturbed.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return Result::Busy;
    if (error) *error = std::strerror(e);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
