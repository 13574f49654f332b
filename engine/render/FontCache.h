#pragma once
// The glyphs a face bakes at start (printable ASCII) and the font file fontconfig found for
// it, kept on disk between runs: a later start copies the distance fields into the atlas
// instead of baking them, and takes the file from here instead of starting fontconfig. An
// entry counts only while its font file has the size and modification time it had when
// baked, and only for the baker it was made by; anything else (missing, damaged, another
// format) reads as no entry and the face is baked again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct FontFileStamp {
  uint64_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const FontFileStamp&) const = default;
};
// Size and modification time of a file, or nothing when it cannot be read.
std::optional<FontFileStamp> StampOf(const std::string& path);

struct FontCacheEntry {
  std::string family, style;  // what fontconfig was asked
  std::string path;           // the file it answered
  FontFileStamp stamp;        // of that file when baked
  uint32_t baker = 0;         // the baker's settings (bake size, padding, format)
  struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;  // w * h, rows as in the atlas
  };
  struct CachedGlyph {
    uint32_t codepoint = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0;
    int bitmap = -1;  // index in bitmaps, -1 for nothing to draw
  };
  std::vector<Bitmap> bitmaps;  // in the order they were placed in the atlas
  std::vector<CachedGlyph> glyphs;
};

// The entry in `file` for this family, style and baker whose font file still matches its
// stamp, or nothing.
std::optional<FontCacheEntry> ReadFontCache(const std::string& file, const std::string& family,
                                            const std::string& style, uint32_t baker);
// Writes the entry through a temporary file and a rename, so a reader (another copy of the
// game) sees the old file or the new one whole. False when the folder is not writable.
bool WriteFontCache(const std::string& file, const FontCacheEntry& entry);

}  // namespace engine::render
