#include "engine/audio/MasterBus.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Written by the audio thread, read by the game's: each figure is one atomic.
struct State {
  int channels = 2;
  float release = 0.f;  // per-frame step of the gain back toward 1
  float gain = 1.f;     // limiter gain (audio thread only)
  std::atomic<float> peakIn{0.f}, peakOut{0.f}, minGain{1.f};
  std::atomic<std::int64_t> saturatedIn{0}, frames{0};
};

State& S() {
  static State* s = new State;  // never destroyed: the audio thread may outlive statics
  return *s;
}

void AtomicMax(std::atomic<float>& a, float v) {
  float cur = a.load(std::memory_order_relaxed);
  while (v > cur && !a.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
  }
}
void AtomicMin(std::atomic<float>& a, float v) {
  float cur = a.load(std::memory_order_relaxed);
  while (v < cur && !a.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
  }
}

void PostMix(void*, Uint8* stream, int len) {
  MasterBus::Process(reinterpret_cast<std::int16_t*>(stream), len / 2);
}

}  // namespace

void MasterBus::Install(int frequency, int channels, bool sixteenBit) {
  State& s = S();
  s.channels = std::max(1, channels);
  s.gain = 1.f;
  // Exponential return toward unity: 1 - 1/e of the way in kReleaseSeconds.
  s.release = 1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(1, frequency))));
  Mix_MasterVolume(static_cast<int>(std::lround(kHeadroom * MIX_MAX_VOLUME)));
  Mix_SetPostMix(sixteenBit ? PostMix : nullptr, nullptr);
}

void MasterBus::Process(std::int16_t* samples, int count) {
  State& s = S();
  const int ch = s.channels;
  float peakIn = 0.f, peakOut = 0.f, minGain = 1.f;
  std::int64_t saturated = 0;
  for (int i = 0; i + ch <= count; i += ch) {
    // Stereo-linked: one gain for the frame keeps the image where it was.
    float frameMax = 0.f;
    for (int c = 0; c < ch; ++c) {
      int v = samples[i + c];
      if (v >= 32767 || v <= -32768) ++saturated;
      frameMax = std::max(frameMax, std::abs(static_cast<float>(v)) / 32768.f);
    }
    peakIn = std::max(peakIn, frameMax);
    float g = s.gain + (1.f - s.gain) * s.release;
    const float loud = frameMax * kMakeup;
    if (loud * g > kCeiling) g = kCeiling / loud;  // instant attack: never over the ceiling
    s.gain = g;
    minGain = std::min(minGain, g);
    const float k = kMakeup * g;
    for (int c = 0; c < ch; ++c) {
      float out = static_cast<float>(samples[i + c]) * k;
      out = std::clamp(out, -32768.f * kCeiling, 32767.f * kCeiling);
      samples[i + c] = static_cast<std::int16_t>(std::lround(out));
    }
    peakOut = std::max(peakOut, frameMax * k);
  }
  AtomicMax(s.peakIn, peakIn);
  AtomicMax(s.peakOut, peakOut);
  AtomicMin(s.minGain, minGain);
  s.saturatedIn.fetch_add(saturated, std::memory_order_relaxed);
  s.frames.fetch_add(count / ch, std::memory_order_relaxed);
}

MasterBusStats MasterBus::Stats() {
  State& s = S();
  MasterBusStats out;
  out.peakIn = s.peakIn.load();
  out.peakOut = s.peakOut.load();
  out.minGain = s.minGain.load();
  out.saturatedIn = s.saturatedIn.load();
  out.frames = s.frames.load();
  return out;
}

void MasterBus::ResetStats() {
  State& s = S();
  s.peakIn = 0.f;
  s.peakOut = 0.f;
  s.minGain = 1.f;
  s.saturatedIn = 0;
  s.frames = 0;
}

}  // namespace engine
