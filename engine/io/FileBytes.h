#pragma once
// A file's bytes, read-only. Mapped where the system can: pages come from the file as they
// are read and the kernel may drop them again, so a large file read here and there (a font
// whose outlines are baked on demand) costs memory only for what is read. Read whole into
// memory where mapping is not available or fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // False (and empty) when the file cannot be read or is empty.
  bool Open(const std::string& path);
  void Close();
  const uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool mapped() const { return mapped_; }

 private:
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::vector<uint8_t> copy_;
};

}  // namespace engine
