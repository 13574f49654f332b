// Dropping the resident pages of read-only file mappings: only those never written (a private
// copy made before the mapping turned read-only, as relocated data is, must keep its bytes),
// only those named, and what is dropped reads back the same.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/DriverPages.h"

namespace {

constexpr size_t kPages = 64;

// Resident kB of the mapping that starts at addr (from /proc/self/smaps), -1 if not found.
long ResidentKb(const void* addr) {
  FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return -1;
  char line[512];
  bool in = false;
  long kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long lo = 0, hi = 0;
    char perms[8] = {};
    if (std::sscanf(line, "%lx-%lx %7s", &lo, &hi, perms) == 3) {
      in = lo == reinterpret_cast<unsigned long>(addr);
    } else if (in && std::strncmp(line, "Rss:", 4) == 0) {
      kb = std::strtol(line + 4, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

struct MappedFile {
  std::string path;
  unsigned char* data = nullptr;
  size_t size = 0;
  // A file of pages filled with `fill`, mapped private and read in full.
  MappedFile(const std::string& name, unsigned char fill, bool writeThenProtect) {
    path = (std::string(::testing::TempDir()) + "/" + name);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size = kPages * page;
    std::string bytes(size, static_cast<char>(fill));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    void* p = mmap(nullptr, size, PROT_READ | (writeThenProtect ? PROT_WRITE : 0), MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return;
    data = static_cast<unsigned char*>(p);
    volatile unsigned sum = 0;
    for (size_t i = 0; i < size; i += page) {
      if (writeThenProtect) data[i] = static_cast<unsigned char>(fill + 1);
      sum = sum + data[i];
    }
    if (writeThenProtect) mprotect(data, size, PROT_READ);
  }
  ~MappedFile() {
    if (data) munmap(data, size);
    std::remove(path.c_str());
  }
  // Every page reads as it should: fill, or fill + 1 in the first byte of a written page.
  bool ReadsAs(unsigned char fill, bool written) const {
    const size_t page = size / kPages;
    for (size_t i = 0; i < size; ++i) {
      const unsigned char want = written && i % page == 0 ? static_cast<unsigned char>(fill + 1) : fill;
      if (data[i] != want) return false;
    }
    return true;
  }
};

TEST(DriverPages, DropsOnlyTheNamedNeverWrittenPagesAndTheyReadBackTheSame) {
  const std::string tag = "ts-pages-" + std::to_string(getpid());
  MappedFile clean(tag + "-code", 0x5a, false);
  MappedFile copied(tag + "-relocated", 0x21, true);
  MappedFile other("ts-other-" + std::to_string(getpid()), 0x77, false);
  ASSERT_TRUE(clean.data && copied.data && other.data);
  const long full = static_cast<long>(clean.size / 1024);
  ASSERT_EQ(ResidentKb(clean.data), full);
  ASSERT_EQ(ResidentKb(copied.data), full);
  ASSERT_EQ(ResidentKb(other.data), full);

  EXPECT_EQ(engine::render::ReleaseCleanFilePages(tag.c_str()), static_cast<size_t>(full));
  EXPECT_EQ(ResidentKb(clean.data), 0);
  EXPECT_EQ(ResidentKb(copied.data), full);  // its private copy stays
  EXPECT_EQ(ResidentKb(other.data), full);   // not named
  EXPECT_TRUE(clean.ReadsAs(0x5a, false));
  EXPECT_TRUE(copied.ReadsAs(0x21, true));
  EXPECT_TRUE(other.ReadsAs(0x77, false));
  // Nothing left to drop: the private copy is never taken for a clean page.
  EXPECT_EQ(ResidentKb(clean.data), full);  // read back above
  EXPECT_EQ(engine::render::ReleaseCleanFilePages((tag + "-relocated").c_str()), 0u);
}

}  // namespace
