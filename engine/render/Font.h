#pragma once
// The interface's three faces, baked on demand as signed distance fields into one shared
// glyph atlas, so text of any size and its outline draw from one texture (and the same atlas
// serves plain colour quads through a white patch).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/FileBytes.h"
#include "engine/render/Texture.h"

namespace engine::render {

enum class FontFace { Regular, Bold, Display };

struct Glyph {
  // Quad relative to the pen on the baseline, and advance, in em units (multiply by size).
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float advance = 0;
  // Atlas texture coordinates (y up).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool visible = false;  // false for spaces and glyphs with no outline
};

class Font {
 public:
  // The face, loaded on first use. A face whose file is missing falls back to the regular
  // face; with no font file at all text measures by a fixed advance and draws nothing.
  static Font& Get(FontFace face);
  // Font files used for each face (set before first use, e.g. by a test).
  static void SetFile(FontFace face, const std::string& path);
  // The installed file of a face (fontconfig: DejaVu Sans Book and Bold, Bebas Neue Bold),
  // or empty when that family is not installed.
  static std::string DefaultFile(FontFace face);
  static std::string FaceDescription(FontFace face);  // "DejaVu Sans Book"
  // Folder where each face keeps its start-up glyphs and the file fontconfig found for it
  // (FontCache.h), so the next start neither bakes nor starts fontconfig. Empty (the
  // default) keeps nothing on disk. Set before the first use of a face.
  static void SetCacheDir(const std::string& dir);
  static std::string CacheFile(FontFace face);  // empty with no cache folder
  // Drops every face, the files found for them and the atlas contents; the next use loads
  // them again (a test comparing a cached start with a baked one).
  static void UnloadAll();

  const Glyph& GetGlyph(uint32_t codepoint);
  float Kerning(uint32_t a, uint32_t b) const;  // em units
  float ascent() const { return ascent_; }      // em units, positive
  float descent() const { return descent_; }    // em units, negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  float capHeight() const { return capHeight_; }
  bool loaded() const { return info_ != nullptr; }
  // True when this face's start-up glyphs came from the cache rather than the baker.
  bool fromCache() const { return fromCache_; }

  // The atlas shared by all faces (one channel; white patch at its origin).
  static Texture& Atlas();
  static void WhiteUV(float& u, float& v);
  // SDF value units per em-unit of distance, for outline thresholds.
  static float DistanceScalePerEm();
  // How far, in em, a glyph's quad reaches past its outline: the distance field's range.
  static float DistanceReachEm();

  ~Font();

 private:
  explicit Font(FontFace face);
  bool LoadCachedGlyphs(const std::string& path);
  void SaveCachedGlyphs(const std::string& path) const;
  struct Info;
  FontFace face_;
  std::unique_ptr<Info> info_;
  FileBytes file_;  // mapped: only the outlines baked after start-up are read
  float scale_ = 0;  // stb scale for the bake size
  bool fromCache_ = false;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.f, capHeight_ = 0.7f;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  // Text is laid out every frame: ASCII glyphs and kerning pairs answer from tables.
  std::vector<const Glyph*> ascii_ = std::vector<const Glyph*>(128, nullptr);
  mutable std::unordered_map<uint64_t, float> kerning_;
  std::vector<uint8_t> scratch_;
};

// Next code point of UTF-8 text; malformed bytes read as U+FFFD one byte at a time.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace engine::render
