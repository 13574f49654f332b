#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Log.h"

namespace engine {

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name)
    : chunk_(chunk), name_(std::move(name)), generation_(AudioDevice::Generation()) {}

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts any channel still playing it, so a player never reads freed samples.
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file) {
  if (!AudioDevice::Open()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    log::Warnf("audio: cannot load {}: {}", file, Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(chunk, std::filesystem::path(file).stem().string()));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const void* data, std::size_t size, const std::string& name) {
  if (!AudioDevice::Open()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    log::Warnf("audio: cannot decode {}: {}", name, Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(chunk, name));
}

double AudioClip::Length() const {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk_ || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0.0;
  int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  return double(chunk_->alen) / (double(freq) * channels * bytes);
}

}  // namespace engine
