#pragma once
// A sound loaded whole into memory, converted to the device's format (WAV or OGG).
#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // nullptr (and a logged reason) when the file is missing or not a sound. Opens the device
  // if needed, since the mixer converts clips to its format as it loads them.
  static std::shared_ptr<AudioClip> Load(const std::string& file);
  static std::shared_ptr<AudioClip> FromMemory(const void* data, std::size_t size, const std::string& name);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  double Length() const;  // seconds
  Mix_Chunk* chunk() const { return chunk_; }
  int generation() const { return generation_; }

 private:
  AudioClip(Mix_Chunk* chunk, std::string name);
  Mix_Chunk* chunk_;
  std::string name_;
  int generation_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
