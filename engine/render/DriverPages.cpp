#include "engine/render/DriverPages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::render {

size_t ReleaseDriverPages() { return ReleaseCleanFilePages("/libLLVM"); }

size_t ReleaseCleanFilePages(const char* pathPart) {
#if defined(__linux__)
  FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return 0;
  // The ranges are read first and dropped after: the mappings named stay mapped meanwhile
  // (a driver library is unloaded only with its context, on this thread).
  struct Range {
    unsigned long lo, hi;
    size_t rss;
  };
  std::vector<Range> drop;
  Range cur{};
  bool candidate = false;
  size_t rss = 0;
  char line[512];
  auto finish = [&](bool clean) {
    if (candidate && clean && rss > 0) drop.push_back({cur.lo, cur.hi, rss});
    candidate = false;
  };
  while (std::fgets(line, sizeof line, f)) {
    unsigned long lo = 0, hi = 0;
    char perms[8] = {};
    int name = 0;
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &lo, &hi, perms, &name) == 3 && name > 0) {
      finish(false);  // a mapping whose Anonymous line was never read is left alone
      const char* path = line + name;
      candidate = std::strstr(path, pathPart) && perms[1] == '-' && perms[3] == 'p';
      cur = {lo, hi, 0};
      rss = 0;
    } else if (candidate && std::strncmp(line, "Rss:", 4) == 0) {
      rss = std::strtoul(line + 4, nullptr, 10);
    } else if (candidate && std::strncmp(line, "Anonymous:", 10) == 0) {
      // A private copy (relocated data, made read-only afterwards) must not be dropped: the
      // file's content would come back in its place.
      finish(std::strtoul(line + 10, nullptr, 10) == 0);
    }
  }
  std::fclose(f);
  size_t dropped = 0;
  for (const Range& r : drop)
    if (madvise(reinterpret_cast<void*>(r.lo), r.hi - r.lo, MADV_DONTNEED) == 0) dropped += r.rss;
  return dropped;
#else
  (void)pathPart;
  return 0;
#endif
}

}  // namespace engine::render
