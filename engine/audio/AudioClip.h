#pragma once
// A sound: loaded whole into memory and converted to the device's format (WAV or OGG), or,
// for a long uncompressed WAV (music), streamed from its file while it plays.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/ClipStream.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // nullptr (and a logged reason) when the file is missing or not a sound. Opens the device
  // if needed, since the mixer converts clips to its format as it loads them.
  // A WAV file longer than StreamAbove() seconds is streamed.
  static std::shared_ptr<AudioClip> Load(const std::string& file);
  static std::shared_ptr<AudioClip> FromMemory(const void* data, std::size_t size, const std::string& name);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  double Length() const;  // seconds
  Mix_Chunk* chunk() const { return chunk_; }  // null for a streamed clip
  int generation() const { return generation_; }
  bool streamed() const { return stream_.has_value(); }
  // Bytes held in memory for the decoded samples (nothing for a streamed clip).
  std::size_t bytesHeld() const;

  // Clips longer than this are streamed (default 8 s: the music, not the effects).
  static double StreamAbove();
  static void SetStreamAbove(double seconds);

  // For AudioPlayer: ready a channel for this clip (a streamed one registers the effect
  // that writes its samples, before any panning so the panning applies to them), then start
  // it. False when the clip cannot play now (its file vanished).
  bool PrepareChannel(int channel, bool loop) const;
  bool StartChannel(int channel, bool loop) const;

 private:
  AudioClip(Mix_Chunk* chunk, std::string name);
  AudioClip(std::string file, const WavLayout& layout, std::string name);
  Mix_Chunk* chunk_;
  std::optional<WavLayout> stream_;
  std::string file_;
  std::string name_;
  int generation_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
