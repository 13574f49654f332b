#pragma once
// An exclusive advisory lock on a file, held from Acquire until Release (or the process
// ends, however it ends: the kernel drops it). Used to keep one process per save folder.
#include <string>

namespace engine {

class FileLock {
 public:
  enum class Result { Locked, Busy, Failed };
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates `path` if needed and locks it without waiting. Busy when another holder has it
  // (another process, or another FileLock in this one); Failed with errno's text in `error`.
  Result Acquire(const std::string& path, std::string* error = nullptr);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
