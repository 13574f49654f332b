/*
 * Keeps a face's baked glyphs in a binary file and returns them only while they still fit the
 * request. The writer packs the entry into one buffer, appends a hash and moves the file into
 * place from a temporary one. The reader checks marker and hash, then the key and the font's
 * stamp, and only then unpacks bitmaps and glyphs; a failed check gives nullopt. Both sides must
 * keep the same field order and widths.
 */
#include "engine/render/FontCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {

constexpr char kMagic[8] = {'T', 'S', 'G', 'L', 'Y', 'P', 'H', '1'};
// Limits on what a file may ask for, tested before memory is reserved for it: a string length of
// 4097 or a bitmap 2049 wide ends the read.
constexpr uint32_t kMaxString = 4096;
constexpr uint32_t kMaxItems = 65536;
constexpr int kMaxSide = 2048;

uint64_t Fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct Writer {
  std::vector<uint8_t> out;
  void Bytes(const void* p, size_t n) {
    auto b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  template <class T>
  void Put(T v) {
    Bytes(&v, sizeof v);
  }
  void Str(const std::string& s) {
    Put(static_cast<uint32_t>(s.size()));
    Bytes(s.data(), s.size());
  }
};

// Every read is checked against the end: a short or damaged file fails, never overreads.
struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;
  bool Bytes(void* dst, size_t n) {
    // A failure sticks: later reads fail too and Get yields zero, so a caller can read several
    // fields and test ok once.
    if (!ok || static_cast<size_t>(end - p) < n) return ok = false;
    std::memcpy(dst, p, n);
    p += n;
    return true;
  }
  template <class T>
  T Get() {
    T v{};
    Bytes(&v, sizeof v);
    return v;
  }
  std::string Str() {
    uint32_t n = Get<uint32_t>();
    if (n > kMaxString) ok = false;
    std::string s(ok ? n : 0, '\0');
    if (ok) Bytes(s.data(), n);
    return s;
  }
};

}  // namespace

// Size and modification time stand in for the font's content, which is not read. The time is in
// nanoseconds: 5 s and 20 ns give 5000000020. A missing file or a folder has no stamp.
std::optional<FontFileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FontFileStamp{static_cast<uint64_t>(st.st_size),
                       static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<FontCacheEntry> ReadFontCache(const std::string& file, const std::string& family,
                                            const std::string& style, uint32_t baker) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  // The last 8 bytes hold the hash of all before them, marker included; the size test above keeps
  // this subtraction from wrapping.
  const size_t body = data.size() - sizeof(uint64_t);
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + body, sizeof sum);
  if (sum != Fnv1a(data.data(), body)) return std::nullopt;

  Reader r{data.data() + sizeof kMagic, data.data() + body};
  FontCacheEntry e;
  e.baker = r.Get<uint32_t>();
  e.family = r.Str();
  e.style = r.Str();
  e.path = r.Str();
  e.stamp.size = r.Get<uint64_t>();
  e.stamp.mtimeNs = r.Get<int64_t>();
  if (!r.ok || e.baker != baker || e.family != family || e.style != style) return std::nullopt;
  if (StampOf(e.path) != std::optional<FontFileStamp>(e.stamp)) return std::nullopt;  // the font changed

  uint32_t n = r.Get<uint32_t>();
  if (!r.ok || n > kMaxItems) return std::nullopt;
  e.bitmaps.resize(n);
  for (auto& b : e.bitmaps) {
    b.w = r.Get<uint16_t>();
    b.h = r.Get<uint16_t>();
    if (!r.ok || b.w <= 0 || b.h <= 0 || b.w > kMaxSide || b.h > kMaxSide) return std::nullopt;
    b.pixels.resize(static_cast<size_t>(b.w) * b.h);
    if (!r.Bytes(b.pixels.data(), b.pixels.size())) return std::nullopt;
  }
  n = r.Get<uint32_t>();
  if (!r.ok || n > kMaxItems) return std::nullopt;
  e.glyphs.resize(n);
  for (auto& g : e.glyphs) {
    g.codepoint = r.Get<uint32_t>();
    g.x0 = r.Get<float>();
    g.y0 = r.Get<float>();
    g.x1 = r.Get<float>();
    g.y1 = r.Get<float>();
    g.advance = r.Get<float>();
    g.bitmap = r.Get<int32_t>();
    // -1 means no bitmap; other values must index the list just read, since the font uses them as
    // subscripts. With 3 bitmaps, 3 is refused.
    if (!r.ok || g.bitmap < -1 || g.bitmap >= static_cast<int>(e.bitmaps.size())) return std::nullopt;
  }
  if (r.p != r.end) return std::nullopt;
  return e;
}

bool WriteFontCache(const std::string& file, const FontCacheEntry& e) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Put(e.baker);
  w.Str(e.family);
  w.Str(e.style);
  w.Str(e.path);
  w.Put(e.stamp.size);
  w.Put(e.stamp.mtimeNs);
  w.Put(static_cast<uint32_t>(e.bitmaps.size()));
  for (const auto& b : e.bitmaps) {
    w.Put(static_cast<uint16_t>(b.w));
    w.Put(static_cast<uint16_t>(b.h));
    w.Bytes(b.pixels.data(), b.pixels.size());
  }
  w.Put(static_cast<uint32_t>(e.glyphs.size()));
  for (const auto& g : e.glyphs) {
    w.Put(g.codepoint);
    w.Put(g.x0);
    w.Put(g.y0);
    w.Put(g.x1);
    w.Put(g.y1);
    w.Put(g.advance);
    w.Put(static_cast<int32_t>(g.bitmap));
  }
  // The argument is computed before Put appends it, so the hash covers exactly the bytes the
  // reader hashes.
  w.Put(Fnv1a(w.out.data(), w.out.size()));

  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // The process id keeps two programs starting together from writing to one temporary file, and
  // the rename keeps half-written data out of the cache's own name.
  const std::string tmp = file + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.out.data()), static_cast<std::streamsize>(w.out.size()));
    if (!out.flush()) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

}  // namespace engine::render
