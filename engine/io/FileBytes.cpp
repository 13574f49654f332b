/*
 * Gives read-only access to a file through one pointer and size, which refer either to a memory
 * mapping or to the bytes held in copy_. Open drops the previous contents first, so pointers taken
 * from data() end with the next Open or Close.
 */
#include "engine/io/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

FileBytes::~FileBytes() { Close(); }

void FileBytes::Close() {
#if defined(__unix__)
  // Must come before the resets, as it needs the old address and size. Unmapped data belongs to
  // copy_.
  if (mapped_) munmap(const_cast<uint8_t*>(data_), size_);
#endif
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  copy_.clear();
  copy_.shrink_to_fit();
}

bool FileBytes::Open(const std::string& path) {
  Close();
#if defined(__unix__)
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      data_ = static_cast<const uint8_t*>(p);
      size_ = static_cast<std::size_t>(st.st_size);
      mapped_ = true;
    }
  }
  ::close(fd);
  // The mapping outlives the closed descriptor. Otherwise, as with an empty file, the stream path
  // below decides.
  if (mapped_) return true;
#endif
  // A folder or a device opens as a stream too, and reading it throws: regular files only.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  try {
    copy_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    copy_.clear();
  }
  data_ = copy_.empty() ? nullptr : copy_.data();
  size_ = copy_.size();
  return size_ > 0;
}

}  // namespace engine
