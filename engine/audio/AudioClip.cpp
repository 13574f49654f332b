#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif
#include <filesystem>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Log.h"

namespace engine {

namespace {

double g_streamAbove = 8.0;

constexpr int kCarrierFrames = 1024;

// A streamed clip plays this short silent loop on its channel; the stream effect replaces
// the silence with the clip's samples. One per device (it is in the device's format).
Mix_Chunk* Carrier() {
  static std::vector<uint8_t> zeros;
  static Mix_Chunk* chunk = nullptr;
  static int generation = -1;
  if (generation != AudioDevice::Generation()) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    if (chunk) Mix_FreeChunk(chunk);  // quick-loaded: frees the header, not our buffer
    zeros.assign(static_cast<size_t>(kCarrierFrames) * channels * (SDL_AUDIO_BITSIZE(format) / 8), 0);
    chunk = Mix_QuickLoad_RAW(zeros.data(), static_cast<Uint32>(zeros.size()));
    generation = AudioDevice::Generation();
  }
  return chunk;
}

// Runs on the mixer's thread with the audio locked, as does the release.
void StreamEffect(int, void* samples, int bytes, void* stream) {
  static_cast<ClipStream*>(stream)->Read(static_cast<uint8_t*>(samples), bytes);
}
void StreamDone(int, void* stream) { delete static_cast<ClipStream*>(stream); }

}  // namespace

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name)
    : chunk_(chunk), name_(std::move(name)), generation_(AudioDevice::Generation()) {
  // The mixer converts into a buffer with room for its conversion steps (4x a mono source
  // for a 2x result): keep only the converted samples.
  if (chunk_->allocated && chunk_->alen > 0)
    if (void* exact = SDL_realloc(chunk_->abuf, chunk_->alen)) chunk_->abuf = static_cast<Uint8*>(exact);
}

AudioClip::AudioClip(std::string file, const WavLayout& layout, std::string name)
    : chunk_(nullptr), stream_(layout), file_(std::move(file)), name_(std::move(name)),
      generation_(AudioDevice::Generation()) {}

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts any channel still playing it, so a player never reads freed samples.
  // A streamed clip's channels own their streams; they end with their channel.
  if (chunk_) Mix_FreeChunk(chunk_);
}

double AudioClip::StreamAbove() { return g_streamAbove; }
void AudioClip::SetStreamAbove(double seconds) { g_streamAbove = seconds; }

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file) {
  const std::string name = std::filesystem::path(file).stem().string();
  // A stream is converted when it plays: loading one does not wait for the device to open
  // (the first scene names its music before its first frame is shown).
  if (auto wav = ProbeWav(file); wav && wav->Seconds() > g_streamAbove)
    return std::shared_ptr<AudioClip>(new AudioClip(file, *wav, name));
  if (!AudioDevice::Open()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    log::Warnf("audio: cannot load {}: {}", file, Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(chunk, name));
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
  if (stream_) return stream_->Seconds();
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk_ || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0.0;
  int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  return double(chunk_->alen) / (double(freq) * channels * bytes);
}

std::size_t AudioClip::bytesHeld() const {
  if (!chunk_) return 0;
#if defined(__GLIBC__) || defined(__ANDROID__)
  // What the allocator holds for the samples, room included.
  if (chunk_->allocated) return malloc_usable_size(chunk_->abuf);
#endif
  return chunk_->alen;
}

bool AudioClip::PrepareChannel(int channel, bool loop) const {
  if (!stream_) return chunk_ != nullptr;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Carrier() || !Mix_QuerySpec(&freq, &format, &channels)) return false;
  auto* stream = new ClipStream(file_, *stream_, freq, format, channels, loop);
  if (!stream->ok()) {
    log::Warnf("audio: cannot stream {} from {}", name_, file_);
    delete stream;
    return false;
  }
  Mix_UnregisterAllEffects(channel);
  if (!Mix_RegisterEffect(channel, StreamEffect, StreamDone, stream)) {
    log::Warnf("audio: cannot stream {}: {}", name_, Mix_GetError());
    delete stream;
    return false;
  }
  return true;
}

bool AudioClip::StartChannel(int channel, bool loop) const {
  int started = -1;
  if (!stream_) {
    started = Mix_PlayChannel(channel, chunk_, loop ? -1 : 0);
  } else {
    // Once through: enough carrier repeats to cover the clip at the device rate; the stream
    // writes silence into the last one past the clip's end.
    const double frames = std::ceil(stream_->Seconds() * AudioDevice::Frequency());
    const int repeats = std::max(1, static_cast<int>(std::ceil(frames / kCarrierFrames)));
    started = Mix_PlayChannel(channel, Carrier(), loop ? -1 : repeats - 1);
    if (started < 0) Mix_UnregisterAllEffects(channel);  // frees the stream
  }
  if (started < 0) log::Warnf("audio: cannot play {}: {}", name_, Mix_GetError());
  return started >= 0;
}

}  // namespace engine
