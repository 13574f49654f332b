/*
 * Encodes recorded frames into compact byte records and reads them back with bounds on what a file
 * may claim. The writer keeps the head (magic, version, JSON header) apart from the body of frame
 * records and carries a running checksum over both, so an end record can close the file at any
 * moment. Begin comes first, then AddFrame per frame; SetHeader may replace the head in between.
 * The reader walks the same records, and its ReadFrame must take the parts of a frame in the order
 * AddFrame writes them.
 */
#include "engine/replay/ReplayFile.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine::replay {
namespace {

constexpr char kMagic[4] = {'T', 'S', 'R', 'P'};
// The first byte of a record. These numbers are stored in files, so changing one makes existing
// recordings unreadable.
enum Record : uint8_t { kRun = 1, kFrame = 2, kEnd = 3 };
// One bit for each optional part of a frame record. The parts are stored in the order app, screen,
// dt, pointers, keys, text, answers, digest, which is not the order of the bits. All eight bits
// are taken, so another part needs a wider field and a new format version.
enum Flag : uint8_t {
  kDt = 1,
  kPointers = 2,
  kKeys = 4,
  kText = 8,
  kAnswers = 16,
  kApp = 32,
  kScreen = 64,
  kDigest = 128,
};

// Seven bits per byte, lowest first; the high bit says that more follow. 300 becomes 0xAC 0x02:
// its low seven bits are 0x2C, plus 0x80, then 300 >> 7 = 2.
void PutVarint(std::string& s, uint64_t v) {
  while (v >= 0x80) {
    s.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  s.push_back(static_cast<char>(v));
}
// The same encoding into a caller's buffer, so that EndRecord need not allocate. It writes up to
// ten bytes and does not check the room.
size_t PutVarint(char* out, uint64_t v) {
  size_t n = 0;
  while (v >= 0x80) {
    out[n++] = static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out[n++] = static_cast<char>(v);
  return n;
}
template <class T>
void PutRaw(std::string& s, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // little-endian machines only, like every target we ship
  s.append(b, sizeof(T));
}
// Puts the sign in the lowest bit so that small negative numbers stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. Without it -1 would take ten bytes.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Reads with bounds: every read checks the bytes left, and failure names the offset.
struct Cursor {
  // A reference, so the string must outlive the cursor.
  const std::string& b;
  size_t pos = 0;
  std::string error;

  // Keeps the first error, which is nearest the cause, and returns false so that callers can
  // return its result directly.
  bool Fail(const std::string& what) {
    if (error.empty()) error = fmt::format("{} at byte {}", what, pos);
    return false;
  }
  bool Bytes(size_t n, const char*& out) {
    // Compares with the bytes left rather than testing pos + n, which could wrap for a huge n. The
    // subtraction cannot wrap, as pos stays within the size.
    if (b.size() - pos < n) return Fail("the file is truncated");
    out = b.data() + pos;
    pos += n;
    return true;
  }
  template <class T>
  bool Raw(T& v) {
    const char* p;
    if (!Bytes(sizeof(T), p)) return false;
    std::memcpy(&v, p, sizeof(T));
    return true;
  }
  bool Varint(uint64_t& v) {
    v = 0;
    // Shifts 0 to 63 allow ten bytes, enough for 64 bits; if the tenth still announces another,
    // the number is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t byte;
      if (!Raw(byte)) return false;
      v |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return Fail("a number is too long");
  }
  // For numbers that size a loop or get narrowed: the limit is checked before the caller uses the
  // value.
  bool Count(uint64_t& v, uint64_t max, const char* what) {
    if (!Varint(v)) return false;
    if (v > max) return Fail(fmt::format("{} {} is more than the limit {}", what, v, max));
    return true;
  }
};

// The caller presets f.dt with the previous frame's time, which stands when the record has no kDt
// part. On false, f may be partly filled.
bool ReadFrame(Cursor& c, Frame& f) {
  uint8_t flags;
  if (!c.Raw(flags)) return false;
  uint64_t n;
  if (flags & kApp) {
    if (!c.Count(n, kMaxEventsPerFrame, "focus and pause events")) return false;
    for (uint64_t i = 0; i < n; ++i) {
      uint8_t e;
      if (!c.Raw(e)) return false;
      // Bit 0 is the value and the bits above it the kind: 3 is pause on, 2 pause off, and 4 or
      // more would be an unknown kind.
      if ((e >> 1) > 1) return c.Fail("unknown application event");
      f.appEvents.push_back({static_cast<uint8_t>(e >> 1), (e & 1) != 0});
    }
  }
  if (flags & kScreen) {
    uint64_t w, h;
    if (!c.Count(w, 1u << 15, "screen width") || !c.Count(h, 1u << 15, "screen height")) return false;
    f.screen = {static_cast<int>(w), static_cast<int>(h)};
  }
  if (flags & kDt) {
    if (!c.Raw(f.dt)) return false;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(f.dt >= 0.f && f.dt <= 10.f)) return c.Fail("a frame time out of range");
  }
  if (flags & kPointers) {
    if (!c.Count(n, kMaxEventsPerFrame, "pointer events")) return false;
    for (uint64_t i = 0; i < n; ++i) {
      uint8_t phase;
      uint64_t id;
      PointerEvent e{};
      if (!c.Raw(phase) || !c.Count(id, 0xffff, "pointer id") || !c.Raw(e.position.x) || !c.Raw(e.position.y))
        return false;
      // Checked before the cast, so no value beyond the last phase reaches the enum.
      if (phase > static_cast<uint8_t>(PointerPhase::Cancel)) return c.Fail("unknown pointer phase");
      e.phase = static_cast<PointerPhase>(phase);
      e.pointerId = static_cast<int>(id);
      f.pointers.push_back(e);
    }
  }
  if (flags & kKeys) {
    if (!c.Count(n, kMaxEventsPerFrame, "key events")) return false;
    for (uint64_t i = 0; i < n; ++i) {
      uint8_t k;
      if (!c.Raw(k)) return false;
      // The low seven bits are the key, the top bit says it went down. Fullscreen has to stay the
      // last Key, or keys after it are refused here.
      if ((k & 0x7f) > static_cast<uint8_t>(Key::Fullscreen)) return c.Fail("unknown key");
      f.keys.push_back({static_cast<Key>(k & 0x7f), (k & 0x80) != 0});
    }
  }
  if (flags & kText) {
    if (!c.Count(n, kMaxEventsPerFrame, "text events")) return false;
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t len;
      const char* p;
      if (!c.Count(len, kMaxTextBytes, "text length") || !c.Bytes(len, p)) return false;
      f.text.emplace_back(p, len);
    }
  }
  if (flags & kAnswers) {
    if (!c.Count(n, kMaxEventsPerFrame, "answers")) return false;
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t tag, v;
      if (!c.Count(tag, 0xffffffffu, "answer tag") || !c.Varint(v)) return false;
      f.answers.push_back({static_cast<uint32_t>(tag), UnZigZag(v)});
    }
  }
  if (flags & kDigest) {
    uint64_t d;
    if (!c.Raw(d)) return false;
    f.digest = d;
  }
  return true;
}

}  // namespace

// Xor, then multiply, byte by byte, as in FNV-1a. Passing an earlier result as h continues it:
// hashing a, then b with that result, equals hashing a and b joined, which lets the writer extend
// its checksum. The unsigned cast keeps bytes from 0x80 up from being sign-extended.
uint64_t Checksum(const char* data, size_t n, uint64_t h) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
  return h;
}

// firstDt must equal the header's "frameTime": the reader starts from that value, and a first
// frame with the same time stores none. The body is cleared before SetHeader, which hashes it.
void ReplayWriter::Begin(const Json& header, float firstDt) {
  body_.clear();
  frames_ = run_ = 0;
  lastDt_ = firstDt;
  SetHeader(header);
}

void ReplayWriter::SetHeader(const Json& header) {
  std::string text = header.dump();
  head_.assign(kMagic, 4);
  PutRaw(head_, kFormatVersion);
  PutRaw(head_, static_cast<uint32_t>(text.size()));
  head_ += text;
  // The head comes first in the checksum, so a new head means hashing the whole body again; the
  // cost grows with the recording.
  hash_ = Checksum(body_.data(), body_.size(), Checksum(head_.data(), head_.size()));
}

// Has to run before a frame record is appended, or the waiting empty frames would land after it.
// The hash takes in just the bytes added here.
void ReplayWriter::FlushRun() {
  if (!run_) return;
  const size_t at = body_.size();
  body_.push_back(static_cast<char>(kRun));
  PutVarint(body_, run_);
  run_ = 0;
  hash_ = Checksum(body_.data() + at, body_.size() - at, hash_);
}

void ReplayWriter::AddFrame(const Frame& f) {
  ++frames_;
  const bool newDt = f.dt != lastDt_;
  // Three empty frames with an unchanged time followed by a key press give one run record of 3,
  // then one frame record. A changed time alone is enough to need a frame record.
  if (f.Empty() && !newDt) {
    ++run_;
    return;
  }
  FlushRun();
  const size_t at = body_.size();
  uint8_t flags = (newDt ? kDt : 0) | (f.pointers.empty() ? 0 : kPointers) | (f.keys.empty() ? 0 : kKeys) |
                  (f.text.empty() ? 0 : kText) | (f.answers.empty() ? 0 : kAnswers) |
                  (f.appEvents.empty() ? 0 : kApp) | (f.screen ? kScreen : 0) | (f.digest ? kDigest : 0);
  body_.push_back(static_cast<char>(kFrame));
  body_.push_back(static_cast<char>(flags));
  if (flags & kApp) {
    PutVarint(body_, f.appEvents.size());
    for (const auto& e : f.appEvents) body_.push_back(static_cast<char>((e.kind << 1) | (e.value ? 1 : 0)));
  }
  if (flags & kScreen) {
    PutVarint(body_, static_cast<uint64_t>(f.screen->first));
    PutVarint(body_, static_cast<uint64_t>(f.screen->second));
  }
  if (flags & kDt) {
    PutRaw(body_, f.dt);
    // Follows the last time written, as the reader's dt does; if the two drifted apart, later
    // frames would play with wrong times.
    lastDt_ = f.dt;
  }
  if (flags & kPointers) {
    PutVarint(body_, f.pointers.size());
    for (const auto& e : f.pointers) {
      body_.push_back(static_cast<char>(e.phase));
      // Cut to the 16 bits the reader accepts: an id of -1 is stored, and read back, as 65535.
      PutVarint(body_, static_cast<uint64_t>(e.pointerId) & 0xffff);
      PutRaw(body_, e.position.x);
      PutRaw(body_, e.position.y);
    }
  }
  if (flags & kKeys) {
    PutVarint(body_, f.keys.size());
    for (const auto& k : f.keys) body_.push_back(static_cast<char>(static_cast<uint8_t>(k.key) | (k.down ? 0x80 : 0)));
  }
  if (flags & kText) {
    PutVarint(body_, f.text.size());
    for (const auto& t : f.text) {
      PutVarint(body_, t.size());
      body_ += t;
    }
  }
  if (flags & kAnswers) {
    PutVarint(body_, f.answers.size());
    for (const auto& a : f.answers) {
      PutVarint(body_, a.tag);
      PutVarint(body_, ZigZag(a.value));
    }
  }
  if (flags & kDigest) PutRaw(body_, *f.digest);
  hash_ = Checksum(body_.data() + at, body_.size() - at, hash_);
}

// Puts a waiting run into the end bytes instead of the body, so the writer stays unchanged and
// recording can go on. With counts up to kMaxFrames a varint takes at most four bytes, so the
// whole is at most 5 + 5 + 8 + 1 + 8 = 27 bytes.
size_t ReplayWriter::EndRecord(uint64_t finalDigest, bool complete, char* end) const {
  size_t n = 0;
  if (run_) {
    end[n++] = static_cast<char>(kRun);
    n += PutVarint(end + n, run_);
  }
  end[n++] = static_cast<char>(kEnd);
  n += PutVarint(end + n, frames_);
  std::memcpy(end + n, &finalDigest, 8);
  n += 8;
  end[n++] = complete ? 1 : 0;
  // Continues the checksum of head and body over the end bytes so far, so it covers everything
  // before itself.
  uint64_t h = Checksum(end, n, hash_);
  std::memcpy(end + n, &h, 8);
  return n + 8;
}

std::string ReplayWriter::Finish(uint64_t finalDigest, bool complete) const {
  char end[kMaxEndBytes];
  size_t n = EndRecord(finalDigest, complete, end);
  std::string out;
  out.reserve(head_.size() + body_.size() + n);
  out += head_;
  out += body_;
  out.append(end, n);
  return out;
}

// Clears out first and fills it along the way, so its content counts only when the result is true.
bool ReadReplay(const std::string& bytes, ReplayData& out, std::string& error) {
  out = ReplayData();
  Cursor c{bytes, 0, {}};
  auto fail = [&](const std::string& m) {
    error = m;
    return false;
  };
  const char* magic;
  if (bytes.size() < 4 || !c.Bytes(4, magic) || std::memcmp(magic, kMagic, 4) != 0)
    return fail("not a Turnstrike replay (it does not start with \"TSRP\")");
  if (!c.Raw(out.version)) return fail(c.error);
  if (out.version != kFormatVersion)
    return fail(fmt::format("replay format version {}; this game reads version {}", out.version, kFormatVersion));
  uint32_t headerBytes;
  if (!c.Raw(headerBytes)) return fail(c.error);
  if (headerBytes > kMaxHeaderBytes)
    return fail(fmt::format("the replay header claims {} bytes, more than the limit {}", headerBytes, kMaxHeaderBytes));
  const char* headerText;
  if (!c.Bytes(headerBytes, headerText)) return fail(c.error);
  try {
    out.header = Json::parse(std::string(headerText, headerBytes));
  } catch (const std::exception& e) {
    return fail(std::string("the replay header is not valid JSON: ") + e.what());
  }
  if (!out.header.is_object()) return fail("the replay header is not a JSON object");

  float dt = out.header.value("frameTime", 0.f);
  if (!(dt > 0.f && dt <= 10.f)) return fail("the replay header has no valid \"frameTime\"");
  uint64_t frames = 0;
  for (;;) {
    uint8_t kind;
    if (!c.Raw(kind)) return fail(c.error + " (the end record is missing)");
    if (kind == kRun) {
      uint64_t n;
      if (!c.Count(n, kMaxFrames, "a run of frames")) return fail(c.error);
      // The sum cannot overflow, as both numbers are already at most kMaxFrames.
      if (frames + n > kMaxFrames) return fail(fmt::format("more than {} frames", kMaxFrames));
      if (n == 0) return fail(fmt::format("an empty run of frames at byte {}", c.pos));
      Frame f;
      f.dt = dt;
      f.repeat = n;
      out.frames.push_back(f);
      frames += n;
    } else if (kind == kFrame) {
      if (++frames > kMaxFrames) return fail(fmt::format("more than {} frames", kMaxFrames));
      Frame f;
      f.dt = dt;
      if (!ReadFrame(c, f)) return fail(c.error);
      // Later runs and frames without a time of their own inherit this one.
      dt = f.dt;
      out.frames.push_back(std::move(f));
    } else if (kind == kEnd) {
      uint64_t count, digest, sum;
      uint8_t complete;
      if (!c.Varint(count) || !c.Raw(digest) || !c.Raw(complete)) return fail(c.error);
      // Taken before the sum is read, while c.pos still ends just before it; one line later the
      // checksum would include itself.
      const uint64_t expect = Checksum(bytes.data(), c.pos);
      if (!c.Raw(sum)) return fail(c.error);
      if (sum != expect) return fail("the replay's checksum does not match: the file was changed or damaged");
      if (count != frames)
        return fail(fmt::format("the end record counts {} frames, the file holds {}", count, frames));
      if (c.pos != bytes.size()) return fail(fmt::format("{} bytes after the end record", bytes.size() - c.pos));
      out.frameCount = frames;
      out.finalDigest = digest;
      out.complete = complete != 0;
      return true;
    } else {
      return fail(fmt::format("unknown record {} at byte {}", kind, c.pos - 1));
    }
  }
}

bool ReadReplayFile(const std::string& path, ReplayData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the replay " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  // If tellg fails it gives -1, which turns into a huge unsigned number and is refused by the size
  // limit.
  const auto size = static_cast<uint64_t>(in.tellg());
  if (size > kMaxFileBytes) {
    error = fmt::format("the replay {} has {} bytes, more than the limit {}", path, size, kMaxFileBytes);
    return false;
  }
  in.seekg(0);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (!ReadReplay(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace engine::replay
