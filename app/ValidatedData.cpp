/*
 * Folds the program file and the data folders into one 64-bit hash, worked out once in the
 * constructor. PassedBefore compares it with the first line of the cache file, and RememberPassed
 * replaces that file. When the constructor returns early the fingerprint stays empty, so the
 * former answers false and the latter writes nothing.
 */
#include "app/ValidatedData.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string_view>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Add(std::string_view s) {
    h ^= std::hash<std::string_view>{}(s) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  void Add(uint64_t v) { Add(std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }
};

// A failed query does not stop the hash: file_size then yields the largest uintmax_t and
// last_write_time the minimum time, mixed in like real values.
void AddFileFacts(Hasher& h, const fs::path& p) {
  std::error_code ec;
  h.Add(p.string());
  h.Add(static_cast<uint64_t>(fs::file_size(p, ec)));
  auto t = fs::last_write_time(p, ec);
  h.Add(static_cast<uint64_t>(t.time_since_epoch().count()));
}

}  // namespace

ValidatedData::ValidatedData(std::string cacheDir, const std::vector<std::string>& dataDirs) {
  if (cacheDir.empty()) return;
  file_ = cacheDir + "/validated-data";
  Hasher h;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;  // no way to tell this build from another: always check
  AddFileFacts(h, exe);
  for (const auto& dir : dataDirs) {
    h.Add(dir);
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) return;  // a folder that cannot be read completely is checked every time
    // Directory iteration has no fixed order and the hash depends on order, so unsorted paths
    // could give unchanged data a new fingerprint.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      AddFileFacts(h, f);
      if (f.extension() != ".json") continue;
      std::ifstream in(f, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      h.Add(bytes);
    }
  }
  // Zero-padded to 16 digits: a hash of 255 becomes "00000000000000ff".
  fingerprint_ = fmt::format("{:016x}", h.h);
}

bool ValidatedData::PassedBefore() const {
  if (fingerprint_.empty()) return false;
  std::ifstream in(file_);
  std::string line;
  // A missing or empty cache file fails getline and counts as not passed.
  return std::getline(in, line) && line == fingerprint_;
}

void ValidatedData::RememberPassed() const {
  if (fingerprint_.empty()) return;
  std::error_code ec;
  fs::create_directories(fs::path(file_).parent_path(), ec);
  // Written aside and renamed, so another copy starting never reads half a line.
  const std::string tmp = file_ + ".tmp" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << fingerprint_ << "\n";
    if (!out) {
      fs::remove(tmp, ec);
      return;
    }
  }
  // The temporary lies in the same folder, so the rename need not cross file systems.
  fs::rename(tmp, file_, ec);
  if (ec) fs::remove(tmp, ec);
}
