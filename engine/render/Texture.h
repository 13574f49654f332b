#pragma once
// An image in memory (RGBA8, or one channel for the glyph atlas). The GL backend uploads it
// on first use and again whenever its version changes; textures live on the CPU side too so
// headless runs and tests can load and measure them without a GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

class Texture {
 public:
  Texture(int width, int height, int channels, std::vector<uint8_t> pixels);
  // Only the first `storedRows` rows kept in memory (see storedRows()).
  Texture(int width, int height, int channels, int storedRows);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // PNG (or any stb_image format) under the resource roots, e.g. "UI/Icons/sword"; cached.
  // Null (and an error in the log) when the file is missing or unreadable.
  static std::shared_ptr<Texture> Load(const std::string& resourcePath);
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }
  // The stored rows, bottom first; rows above them are zero (a texture filled as it goes,
  // like the glyph atlas, keeps only what it has used).
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  int storedRows() const { return static_cast<int>(pixels_.size() / (static_cast<size_t>(width_) * channels_)); }
  std::vector<uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  // Stores at least `rows` rows (new ones zero, at most height()) and returns the pixels.
  std::vector<uint8_t>& MutableRows(int rows);
  // Keeps only the first `rows` rows.
  void DropRowsFrom(int rows);
  uint32_t version() const { return version_; }
  // Linear filtering by default; icons drawn at their pixel size may want nearest.
  bool smooth = true;

  // Backend bookkeeping: the GL name, the version it holds and the context it lives in (a
  // name from a closed context means nothing and is made again).
  uint32_t glName = 0;
  uint32_t glVersion = 0;
  uint32_t glContext = 0;
  // Rows of the GL texture: height(), or for a texture that stores fewer rows (the glyph
  // atlas) a power of two above the stored rows; interface drawing scales v to match.
  int glRows = 0;
  static inline uint32_t currentContext = 0;  // 0 while no GL renderer exists
  // GL names of destroyed textures, deleted by the backend on its next frame (a texture may
  // die where no context is current).
  static std::vector<uint32_t>& PendingDeletes();

 private:
  int width_, height_, channels_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
};

}  // namespace engine::render
