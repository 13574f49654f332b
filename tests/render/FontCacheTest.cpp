#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontCache.h"

namespace fs = std::filesystem;
using namespace engine::render;

namespace {

fs::path FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

FontCacheEntry SampleEntry(const fs::path& fontFile) {
  FontCacheEntry e;
  e.family = "DejaVu Sans";
  e.style = "Book";
  e.path = fontFile.string();
  e.stamp = *StampOf(e.path);
  e.baker = 7;
  e.bitmaps.push_back({2, 3, {1, 2, 3, 4, 5, 6}});
  e.bitmaps.push_back({1, 1, {200}});
  e.glyphs.push_back({32, 0, 0, 0, 0, 0.3f, -1});
  e.glyphs.push_back({65, -0.1f, -0.1f, 0.6f, 0.8f, 0.7f, 0});
  e.glyphs.push_back({66, 0, 0, 0.5f, 0.8f, 0.65f, 1});
  return e;
}

}  // namespace

// An entry reads back as written, and reads as nothing once anything it stands for changed
// or the file itself is damaged: the face is then baked again rather than drawn wrong.
TEST(FontCache, EntryHoldsOnlyWhileItsFontFileAndBakerAreUnchanged) {
  const fs::path dir = FreshDir("ts_fontcache");
  const fs::path font = dir / "face.ttf", cache = dir / "glyphs.bin";
  WriteBytes(font, "not really a font, only its stamp matters");
  const FontCacheEntry written = SampleEntry(font);
  ASSERT_TRUE(WriteFontCache(cache.string(), written));
  const std::string good = ReadBytes(cache);

  auto read = [&] { return ReadFontCache(cache.string(), "DejaVu Sans", "Book", 7); };
  auto back = read();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->path, written.path);
  ASSERT_EQ(back->bitmaps.size(), 2u);
  EXPECT_EQ(back->bitmaps[0].pixels, written.bitmaps[0].pixels);
  EXPECT_EQ(back->bitmaps[0].h, 3);
  ASSERT_EQ(back->glyphs.size(), 3u);
  EXPECT_EQ(back->glyphs[1].codepoint, 65u);
  EXPECT_FLOAT_EQ(back->glyphs[1].y1, 0.8f);
  EXPECT_EQ(back->glyphs[2].bitmap, 1);
  EXPECT_EQ(ReadFontCache(cache.string(), "DejaVu Sans", "Bold", 7), std::nullopt) << "another style";
  EXPECT_EQ(ReadFontCache(cache.string(), "DejaVu Sans", "Book", 8), std::nullopt) << "another baker";
  EXPECT_EQ(ReadFontCache((dir / "none.bin").string(), "DejaVu Sans", "Book", 7), std::nullopt) << "no file";

  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"font file rewritten with another size", [&] { WriteBytes(font, "a different font"); }},
      {"font file touched", [&] {
         fs::last_write_time(font, fs::last_write_time(font) + std::chrono::seconds(5));
       }},
      {"font file removed", [&] { fs::remove(font); }},
      {"cache cut short", [&] { WriteBytes(cache, good.substr(0, good.size() / 2)); }},
      {"cache cut to its header", [&] { WriteBytes(cache, good.substr(0, 12)); }},
      {"one pixel flipped", [&] {
         std::string b = good;
         b[b.size() - 40] ^= 0x10;
         WriteBytes(cache, b);
       }},
      {"empty cache file", [&] { WriteBytes(cache, ""); }},
  };
  for (const auto& c : cases) {
    WriteBytes(font, "not really a font, only its stamp matters");
    ASSERT_TRUE(WriteFontCache(cache.string(), SampleEntry(font)));
    ASSERT_TRUE(read()) << c.what;
    c.damage();
    EXPECT_EQ(read(), std::nullopt) << c.what;
  }
  fs::remove_all(dir);
}

namespace {

// Loads the three faces afresh and fingerprints the atlas and every start-up glyph, and
// counts the faces that came from the cache.
struct FaceRun {
  uint64_t atlas = 0;
  int fromCache = 0;
};

FaceRun LoadFaces(const std::string& cacheDir) {
  Font::UnloadAll();
  Font::SetCacheDir(cacheDir);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  };
  FaceRun r;
  for (FontFace f : {FontFace::Regular, FontFace::Bold, FontFace::Display}) {
    Font& font = Font::Get(f);
    r.fromCache += font.fromCache();
    for (uint32_t c = 32; c < 127; ++c) {
      const Glyph& g = font.GetGlyph(c);
      mix(&g, offsetof(Glyph, visible));
      mix(&g.visible, 1);
    }
  }
  const auto& px = Font::Atlas().pixels();
  mix(px.data(), px.size());
  r.atlas = h;
  return r;
}

}  // namespace

// A start with the cache draws from exactly the atlas and glyphs a start without one bakes.
TEST(FontCache, SecondStartLoadsTheSameAtlasTheBakerMakes) {
  const fs::path dir = FreshDir("ts_fontcache_faces");
  const FaceRun baked = LoadFaces("");
  ASSERT_TRUE(Font::Get(FontFace::Regular).loaded()) << "needs fonts-dejavu-core";
  const FaceRun first = LoadFaces(dir.string());
  const FaceRun second = LoadFaces(dir.string());
  EXPECT_EQ(first.fromCache, 0);
  EXPECT_EQ(second.fromCache, 3);
  EXPECT_EQ(first.atlas, baked.atlas);
  EXPECT_EQ(second.atlas, baked.atlas);
  for (const char* name : {"glyphs-regular.bin", "glyphs-bold.bin", "glyphs-display.bin"})
    EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;

  // A damaged cache file is baked again, gives the same atlas, and is mended.
  WriteBytes(dir / "glyphs-bold.bin", "garbage");
  const FaceRun mended = LoadFaces(dir.string());
  EXPECT_EQ(mended.fromCache, 2);
  EXPECT_EQ(mended.atlas, baked.atlas);
  EXPECT_EQ(LoadFaces(dir.string()).fromCache, 3);

  // A face drawn with a file set by hand is not remembered as the family's file.
  Font::UnloadAll();
  fs::remove_all(dir);
  Font::SetCacheDir(dir.string());
  Font::SetFile(FontFace::Bold, Font::DefaultFile(FontFace::Regular));
  Font::Get(FontFace::Bold);
  EXPECT_FALSE(fs::exists(dir / "glyphs-bold.bin"));

  Font::UnloadAll();
  Font::SetCacheDir("");
  fs::remove_all(dir);
}

// The atlas keeps in memory only the rows its glyphs have reached: the start-up glyphs of the
// three faces take a small part of it, and a glyph baked later is stored whole.
TEST(FontAtlas, KeepsOnlyTheRowsItsGlyphsReach) {
  Font::UnloadAll();
  Font::SetCacheDir("");
  const Texture& atlas = Font::Atlas();
  auto covered = [&](const Glyph& g) { return std::lround(g.v1 * atlas.height()) <= atlas.storedRows(); };
  auto inked = [&](const Glyph& g) {
    const int x0 = static_cast<int>(std::lround(g.u0 * atlas.width())), x1 = static_cast<int>(std::lround(g.u1 * atlas.width()));
    const int y0 = static_cast<int>(std::lround(g.v0 * atlas.height())), y1 = static_cast<int>(std::lround(g.v1 * atlas.height()));
    int on = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) on += atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x] > 128;
    return on > 0;
  };
  for (FontFace f : {FontFace::Regular, FontFace::Bold, FontFace::Display})
    for (uint32_t c = 32; c < 127; ++c) {
      const Glyph& g = Font::Get(f).GetGlyph(c);
      if (g.visible) ASSERT_TRUE(covered(g)) << "face " << int(f) << " glyph " << c;
    }
  ASSERT_TRUE(Font::Get(FontFace::Regular).loaded()) << "needs fonts-dejavu-core";
  const int startRows = atlas.storedRows();
  EXPECT_LT(startRows, atlas.height() / 4) << "rows held for the start-up glyphs";
  EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(startRows) * atlas.width());
  // Later glyphs (Latin-1 and beyond) extend the stored rows as they are placed.
  std::vector<const Glyph*> later;
  for (uint32_t c = 0xC0; c < 0x250; ++c) later.push_back(&Font::Get(FontFace::Bold).GetGlyph(c));
  EXPECT_GT(atlas.storedRows(), startRows);
  for (const Glyph* g : later)
    if (g->visible) {
      ASSERT_TRUE(covered(*g));
      ASSERT_TRUE(inked(*g));
    }
  // Unloading gives the memory back.
  Font::UnloadAll();
  EXPECT_LT(atlas.storedRows(), startRows);
}
