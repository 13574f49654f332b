#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include <stb/stb_truetype.h>

#include "engine/io/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontFiles.h"

namespace engine::render {

namespace {

constexpr int kAtlasSize = 2048;
constexpr float kBakeSize = 48.f;  // pixel em size of the distance fields
constexpr int kPadding = 6;        // distance range around each glyph, bake pixels
constexpr unsigned char kOnEdge = 128;
constexpr float kPixelDistScale = float(kOnEdge) / kPadding;
constexpr int kWhite = 4;  // white patch at the atlas origin
// What a cached glyph was baked with: raise the first number whenever the baker's output
// changes (curve steps, distance mapping), so older caches are baked again.
constexpr uint32_t kBaker = (1u << 24) | (static_cast<uint32_t>(kBakeSize) << 8) | kPadding;

std::string& CacheDir() {
  static std::string dir;
  return dir;
}

// Shelf packer over the shared atlas.
struct Packer {
  int x = kWhite + 2, y = 0, shelf = kWhite + 2;
  bool warned = false;
  bool Place(int w, int h, int& ox, int& oy) {
    if (x + w + 1 > kAtlasSize) {
      x = 0;
      y = shelf;
    }
    if (y + h + 1 > kAtlasSize) {
      if (!warned) log::Warn("glyph atlas full; further glyphs are not drawn");
      warned = true;
      return false;
    }
    ox = x;
    oy = y;
    x += w + 1;
    if (y + h + 1 > shelf) shelf = y + h + 1;
    return true;
  }
};

// Rows the atlas stores grow in bands, so most placements do not reallocate.
std::vector<uint8_t>& AtlasRows(Texture& atlas, int lastRow) {
  constexpr int kBand = 64;
  return atlas.MutableRows((lastRow / kBand + 1) * kBand);
}

void PaintWhitePatch(Texture& atlas) {
  auto& px = AtlasRows(atlas, kWhite);
  for (int y = 0; y < kWhite; ++y)
    for (int x = 0; x < kWhite; ++x) px[static_cast<size_t>(y) * kAtlasSize + x] = 255;
}

Packer& AtlasPacker() {
  static Packer p;
  return p;
}

// The file of each face: set by hand, or found (Font::DefaultFile) on first use.
std::array<std::optional<std::string>, 3>& Files() {
  static std::array<std::optional<std::string>, 3> files;
  return files;
}
std::string FileOf(FontFace face) {
  auto& f = Files()[static_cast<int>(face)];
  if (!f) f = Font::DefaultFile(face);
  return *f;
}

std::array<std::optional<std::string>, 3>& FoundFiles() {
  static std::array<std::optional<std::string>, 3> found;
  return found;
}

std::array<std::unique_ptr<Font>, 3>& Faces() {
  static std::array<std::unique_ptr<Font>, 3> fonts;
  return fonts;
}

struct Segment {
  float x0, y0, x1, y1;
};

// Signed distance field of a glyph outline, bottom row first. Curves are flattened to line
// segments; inside is decided by the non-zero winding rule, as the rasteriser does.
bool BakeDistanceField(const stbtt_fontinfo* info, int glyph, float scale, std::vector<uint8_t>& out, int& w, int& h,
                       int& originX, int& originY) {
  stbtt_vertex* v = nullptr;
  int n = stbtt_GetGlyphShape(info, glyph, &v);
  if (n <= 0) {
    stbtt_FreeShape(info, v);  // an empty outline (space) still comes with a buffer
    return false;
  }
  static std::vector<Segment> segs;
  segs.clear();
  float px = 0, py = 0;
  auto line = [&](float x, float y) {
    if (x != px || y != py) segs.push_back({px, py, x, y});
    px = x, py = y;
  };
  for (int i = 0; i < n; ++i) {
    float x = v[i].x * scale, y = v[i].y * scale;
    switch (v[i].type) {
      case STBTT_vmove: px = x, py = y; break;
      case STBTT_vline: line(x, y); break;
      case STBTT_vcurve: {
        float cx = v[i].cx * scale, cy = v[i].cy * scale, sx = px, sy = py;
        for (int k = 1; k <= 8; ++k) {
          float t = k / 8.f, u = 1 - t;
          line(u * u * sx + 2 * u * t * cx + t * t * x, u * u * sy + 2 * u * t * cy + t * t * y);
        }
        break;
      }
      case STBTT_vcubic: {
        float c0x = v[i].cx * scale, c0y = v[i].cy * scale, c1x = v[i].cx1 * scale, c1y = v[i].cy1 * scale;
        float sx = px, sy = py;
        for (int k = 1; k <= 12; ++k) {
          float t = k / 12.f, u = 1 - t;
          float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          line(a * sx + b * c0x + c * c1x + d * x, a * sy + b * c0y + c * c1y + d * y);
        }
        break;
      }
      default: break;
    }
  }
  stbtt_FreeShape(info, v);
  if (segs.empty()) return false;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (auto& s : segs) {
    minX = std::min({minX, s.x0, s.x1}), maxX = std::max({maxX, s.x0, s.x1});
    minY = std::min({minY, s.y0, s.y1}), maxY = std::max({maxY, s.y0, s.y1});
  }
  originX = static_cast<int>(std::floor(minX)) - kPadding;
  originY = static_cast<int>(std::floor(minY)) - kPadding;
  w = static_cast<int>(std::ceil(maxX)) + kPadding - originX;
  h = static_cast<int>(std::ceil(maxY)) + kPadding - originY;
  out.assign(static_cast<size_t>(w) * h, 0);
  // A distance past the padding clamps to the same byte as any larger one, so each pixel
  // measures only the segments within reach (one pixel of margin); its inside test needs
  // the segments crossing its row. Both give exactly what testing every segment gives.
  constexpr float kReach = kPadding + 1.f;
  static std::vector<const Segment*> nearRow, crossRow;
  for (int j = 0; j < h; ++j) {
    float y = originY + j + 0.5f;
    nearRow.clear();
    crossRow.clear();
    for (auto& s : segs) {
      if (std::min(s.y0, s.y1) - kReach <= y && y <= std::max(s.y0, s.y1) + kReach) nearRow.push_back(&s);
      if ((s.y0 <= y) != (s.y1 <= y)) crossRow.push_back(&s);
    }
    for (int i = 0; i < w; ++i) {
      float x = originX + i + 0.5f;
      float best = 1e18f;
      int winding = 0;
      for (const Segment* sp : nearRow) {
        const Segment& s = *sp;
        if (std::min(s.x0, s.x1) - kReach > x || x > std::max(s.x0, s.x1) + kReach) continue;
        float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / len2, 0.f, 1.f) : 0.f;
        float ex = s.x0 + t * dx - x, ey = s.y0 + t * dy - y;
        best = std::min(best, ex * ex + ey * ey);
      }
      for (const Segment* sp : crossRow) {
        const Segment& s = *sp;
        float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        float cx = s.x0 + (y - s.y0) * dx / dy;
        if (cx > x) winding += s.y1 > s.y0 ? 1 : -1;
      }
      float d = std::sqrt(best) * (winding != 0 ? 1.f : -1.f);
      out[static_cast<size_t>(j) * w + i] = static_cast<uint8_t>(std::clamp(kOnEdge + d * kPixelDistScale, 0.f, 255.f));
    }
  }
  return true;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo info;
};

// The faces the interface is laid out for, looked up by family through fontconfig.
struct FaceName {
  const char* family;
  const char* style;
};
constexpr FaceName kFaces[] = {{"DejaVu Sans", "Book"}, {"DejaVu Sans", "Bold"}, {"Bebas Neue", "Bold"}};

std::string Font::FaceDescription(FontFace face) {
  const FaceName& f = kFaces[static_cast<int>(face)];
  return std::string(f.family) + " " + f.style;
}

std::string Font::DefaultFile(FontFace face) {
  auto& file = FoundFiles()[static_cast<int>(face)];
  const FaceName& name = kFaces[static_cast<int>(face)];
  // The answer of an earlier run, while that file is unchanged: starting fontconfig costs
  // tens of milliseconds of every start.
  if (!file && !CacheDir().empty())
    if (auto cached = ReadFontCache(CacheFile(face), name.family, name.style, kBaker)) file = cached->path;
  if (!file) file = FindFontFile(name.family, name.style);
  return *file;
}

void Font::SetCacheDir(const std::string& dir) { CacheDir() = dir; }

std::string Font::CacheFile(FontFace face) {
  static const char* kNames[] = {"regular", "bold", "display"};
  if (CacheDir().empty()) return {};
  return CacheDir() + "/glyphs-" + kNames[static_cast<int>(face)] + ".bin";
}

void Font::SetFile(FontFace face, const std::string& path) { Files()[static_cast<int>(face)] = path; }

Font& Font::Get(FontFace face) {
  auto& f = Faces()[static_cast<int>(face)];
  if (!f) f.reset(new Font(face));
  return *f;
}

void Font::UnloadAll() {
  for (auto& f : Faces()) f.reset();
  for (auto& f : Files()) f.reset();
  for (auto& f : FoundFiles()) f.reset();
  AtlasPacker() = Packer{};
  Texture& atlas = Atlas();
  atlas.DropRowsFrom(0);
  PaintWhitePatch(atlas);
}

Texture& Font::Atlas() {
  // Only the rows glyphs have reached are kept in memory (the start-up glyphs use about a
  // fifth of the atlas); the rest reads as zero.
  static Texture atlas(kAtlasSize, kAtlasSize, 1, 0);
  static const bool painted = (PaintWhitePatch(atlas), true);
  (void)painted;
  return atlas;
}

void Font::WhiteUV(float& u, float& v) {
  u = v = (kWhite * 0.5f) / kAtlasSize;
}

float Font::DistanceScalePerEm() { return kPixelDistScale * kBakeSize / 255.f; }
float Font::DistanceReachEm() { return kPadding / kBakeSize; }

Font::Font(FontFace face) : face_(face) {
  std::string path = FileOf(face);
  bool ok = !path.empty() && file_.Open(path);
  if (!ok && face != FontFace::Regular) {
    if (path.empty()) log::Warnf("font \"{}\" is not installed; using the regular face", FaceDescription(face));
    else log::Warnf("font file '{}' missing; using the regular face", path);
    path = FileOf(FontFace::Regular);
    ok = !path.empty() && file_.Open(path);
  }
  if (!ok) {
    if (path.empty()) log::Errorf("font \"{}\" is not installed; text will not be drawn", FaceDescription(FontFace::Regular));
    else log::Errorf("font file '{}' missing; text will not be drawn", path);
    return;
  }
  info_ = std::make_unique<Info>();
  if (!stbtt_InitFont(&info_->info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
    log::Errorf("font file '{}' unreadable; text will not be drawn", path);
    info_.reset();
    return;
  }
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->info, kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->info, &asc, &desc, &gap);
  float em = scale_ / kBakeSize;  // font units -> em
  ascent_ = asc * em;
  descent_ = desc * em;
  lineGap_ = gap * em;
  int x0, y0, x1, y1;
  if (stbtt_GetCodepointBox(&info_->info, 'H', &x0, &y0, &x1, &y1)) capHeight_ = y1 * em;
  // The printable ASCII range is ready before the first frame of text, from the cache of an
  // earlier run or baked now (and kept for the next one).
  if (LoadCachedGlyphs(path)) return;
  for (uint32_t c = 32; c < 127; ++c) GetGlyph(c);
  SaveCachedGlyphs(path);
}

bool Font::LoadCachedGlyphs(const std::string& path) {
  if (CacheDir().empty()) return false;
  const FaceName& name = kFaces[static_cast<int>(face_)];
  auto entry = ReadFontCache(CacheFile(face_), name.family, name.style, kBaker);
  if (!entry || entry->path != path) return false;
  // Placed in the order they were baked, so the atlas comes out as the baker would fill it.
  Texture& atlas = Atlas();
  std::vector<std::array<int, 2>> at(entry->bitmaps.size(), {-1, -1});
  for (size_t i = 0; i < entry->bitmaps.size(); ++i) {
    const auto& b = entry->bitmaps[i];
    int ax = 0, ay = 0;
    if (!AtlasPacker().Place(b.w, b.h, ax, ay)) continue;
    at[i] = {ax, ay};
    auto& px = AtlasRows(atlas, ay + b.h);
    for (int r = 0; r < b.h; ++r)
      std::copy(b.pixels.begin() + r * b.w, b.pixels.begin() + (r + 1) * b.w,
                px.begin() + static_cast<size_t>(ay + r) * kAtlasSize + ax);
  }
  for (const auto& c : entry->glyphs) {
    Glyph g;
    g.x0 = c.x0, g.y0 = c.y0, g.x1 = c.x1, g.y1 = c.y1, g.advance = c.advance;
    if (c.bitmap >= 0 && at[c.bitmap][0] >= 0) {
      const auto& b = entry->bitmaps[c.bitmap];
      const auto [ax, ay] = at[c.bitmap];
      g.u0 = float(ax) / kAtlasSize;
      g.u1 = float(ax + b.w) / kAtlasSize;
      g.v0 = float(ay) / kAtlasSize;
      g.v1 = float(ay + b.h) / kAtlasSize;
      g.visible = true;
    }
    glyphs_[c.codepoint] = g;
  }
  fromCache_ = true;
  return true;
}

void Font::SaveCachedGlyphs(const std::string& path) const {
  // Only the face's own file: a stand-in (a missing face drawn with the regular one, a file
  // set by hand) must not be remembered as the family's file.
  if (CacheDir().empty() || path != DefaultFile(face_)) return;
  auto stamp = StampOf(path);
  if (!stamp) return;
  FontCacheEntry e;
  e.family = kFaces[static_cast<int>(face_)].family;
  e.style = kFaces[static_cast<int>(face_)].style;
  e.path = path;
  e.stamp = *stamp;
  e.baker = kBaker;
  // The atlas rectangles of this face, in the order the shelf packer placed them (row by
  // row, left to right); glyphs sharing one (a replacement mark) share the bitmap.
  std::vector<std::array<int, 4>> rects;  // ay, ax, w, h
  auto rectOf = [](const Glyph& g) {
    return std::array<int, 4>{static_cast<int>(std::lround(g.v0 * kAtlasSize)), static_cast<int>(std::lround(g.u0 * kAtlasSize)),
                              static_cast<int>(std::lround((g.u1 - g.u0) * kAtlasSize)),
                              static_cast<int>(std::lround((g.v1 - g.v0) * kAtlasSize))};
  };
  for (const auto& [cp, g] : glyphs_)
    if (g.visible) rects.push_back(rectOf(g));
  std::sort(rects.begin(), rects.end());
  rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
  const auto& px = Atlas().pixels();
  for (const auto& [ay, ax, w, h] : rects) {
    FontCacheEntry::Bitmap b;
    b.w = w, b.h = h;
    b.pixels.resize(static_cast<size_t>(w) * h);
    for (int r = 0; r < h; ++r)
      std::copy_n(px.begin() + static_cast<size_t>(ay + r) * kAtlasSize + ax, w, b.pixels.begin() + static_cast<size_t>(r) * w);
    e.bitmaps.push_back(std::move(b));
  }
  for (const auto& [cp, g] : glyphs_) {
    FontCacheEntry::CachedGlyph c;
    c.codepoint = cp;
    c.x0 = g.x0, c.y0 = g.y0, c.x1 = g.x1, c.y1 = g.y1, c.advance = g.advance;
    if (g.visible)
      c.bitmap = static_cast<int>(std::lower_bound(rects.begin(), rects.end(), rectOf(g)) - rects.begin());
    e.glyphs.push_back(c);
  }
  std::sort(e.glyphs.begin(), e.glyphs.end(), [](const auto& a, const auto& b) { return a.codepoint < b.codepoint; });
  if (!WriteFontCache(CacheFile(face_), e)) log::Warnf("cannot write the glyph cache {}", CacheFile(face_));
}

Font::~Font() = default;

const Glyph& Font::GetGlyph(uint32_t cp) {
  if (cp < 128 && ascii_[cp]) return *ascii_[cp];
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) {
    if (cp < 128) ascii_[cp] = &it->second;  // map nodes never move
    return it->second;
  }
  Glyph g;
  if (!info_) {
    g.advance = 0.5f;
    return glyphs_[cp] = g;
  }
  int index = stbtt_FindGlyphIndex(&info_->info, static_cast<int>(cp));
  if (index == 0 && cp != 0xFFFD && cp != '?') {
    // Missing in this face: draw the replacement mark rather than nothing.
    return glyphs_[cp] = GetGlyph(stbtt_FindGlyphIndex(&info_->info, 0xFFFD) ? 0xFFFD : '?');
  }
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info_->info, index, &adv, &lsb);
  g.advance = adv * scale_ / kBakeSize;
  // Our own distance field from the outline: stb's handles only quadratic curves, and the
  // display face is CFF (cubic).
  int ax = 0, ay = 0, w = 0, h = 0, bx = 0, by = 0;
  std::vector<uint8_t>& sdf = scratch_;
  if (BakeDistanceField(&info_->info, index, scale_, sdf, w, h, bx, by) && AtlasPacker().Place(w, h, ax, ay)) {
    auto& px = AtlasRows(Atlas(), ay + h);
    for (int r = 0; r < h; ++r)
      std::copy(sdf.begin() + r * w, sdf.begin() + (r + 1) * w, px.begin() + static_cast<size_t>(ay + r) * kAtlasSize + ax);
    g.x0 = bx / kBakeSize;
    g.x1 = (bx + w) / kBakeSize;
    g.y0 = by / kBakeSize;
    g.y1 = (by + h) / kBakeSize;
    g.u0 = float(ax) / kAtlasSize;
    g.u1 = float(ax + w) / kAtlasSize;
    g.v0 = float(ay) / kAtlasSize;
    g.v1 = float(ay + h) / kAtlasSize;
    g.visible = true;
  }
  return glyphs_[cp] = g;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
  if (!info_) return 0.f;
  const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  float k = stbtt_GetCodepointKernAdvance(&info_->info, static_cast<int>(a), static_cast<int>(b)) * scale_ / kBakeSize;
  kerning_.emplace(key, k);
  return k;
}

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  if (len == 1) {
    ++i;
    return c;
  }
  uint32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

}  // namespace engine::render
