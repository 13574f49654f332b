/*
 * Holds image pixels in CPU memory and bumps version_ on changes, so that the GL copy can be seen
 * to be stale. Storage may cover only the lowest rows: MutableRows grows it, DropRowsFrom cuts it.
 * Destruction queues the GL name rather than deleting it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>
#include <stb/stb_image.h>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace engine::render {

Texture::Texture(int width, int height, int channels, std::vector<uint8_t> pixels)
    : width_(width), height_(height), channels_(channels), pixels_(std::move(pixels)) {
  // Short input is padded with zeros and excess is cut.
  pixels_.resize(static_cast<size_t>(width_) * height_ * channels_);
}

Texture::Texture(int width, int height, int channels, int storedRows)
    : width_(width), height_(height), channels_(channels) {
  pixels_.resize(static_cast<size_t>(width_) * std::clamp(storedRows, 0, height_) * channels_);
}

std::vector<uint8_t>& Texture::MutableRows(int rows) {
  // With a height of 256, asking for 300 rows stores 256. Growing may move the buffer, so pointers
  // into the old pixels no longer hold.
  const size_t want = static_cast<size_t>(width_) * std::clamp(rows, 0, height_) * channels_;
  if (want > pixels_.size()) pixels_.resize(want, 0);
  return MutablePixels();
}

void Texture::DropRowsFrom(int rows) {
  const size_t keep = static_cast<size_t>(width_) * std::clamp(rows, 0, height_) * channels_;
  if (keep < pixels_.size()) {
    pixels_.resize(keep);
    pixels_.shrink_to_fit();
  }
  ++version_;
}

Texture::~Texture() {
  // A name from another context may now belong to a different texture, so it is not queued.
  if (glName && glContext != 0 && glContext == currentContext) PendingDeletes().push_back(glName);
}

std::vector<uint32_t>& Texture::PendingDeletes() {
  static std::vector<uint32_t> names;
  return names;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_shared<Texture>(width, height, 4, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Load(const std::string& resourcePath) {
  // The cache shares ownership, so a loaded texture lives until the program exits.
  static std::map<std::string, std::shared_ptr<Texture>> cache;
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<Texture> tex;
  auto file = Resources::FindFile(resourcePath, {".png", ".jpg", ""});
  if (!file) {
    log::Errorf("texture '{}' not found", resourcePath);
  } else {
    int w = 0, h = 0, n = 0;
    // Our textures are y-up like GL; images are stored top row first.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 forces RGBA whatever the file holds; the copy's size below relies on it.
    unsigned char* data = stbi_load(file->c_str(), &w, &h, &n, 4);
    if (!data) {
      log::Errorf("texture '{}' unreadable: {}", resourcePath, stbi_failure_reason());
    } else {
      tex = std::make_shared<Texture>(w, h, 4, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4));
      stbi_image_free(data);
    }
  }
  cache[resourcePath] = tex;  // a missing texture is reported once
  return tex;
}

}  // namespace engine::render
