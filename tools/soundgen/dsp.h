#pragma once
// Small synthesis toolkit for the sound generator: oscillators, noise, envelopes, filters,
// a reverb and buffer helpers. Everything is plain float math on mono buffers at kRate, and
// every random number comes from Rng, so the same build always writes the same files.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// Fills `seconds` of sound from a per-sample function of time.
template <class F>
Buffer Make(double seconds, F&& f) {
  Buffer b(Samples(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(f(double(i) / kRate));
  return b;
}

// Note number to frequency (69 = A4 = 440 Hz).
inline double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: our own generator, so output never depends on the standard library's distributions.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0,1)
  float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
  std::uint64_t state_;
};

// Band-limited step correction for saw and square (polyBLEP), keeps the high notes free of aliasing.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

enum class Wave { Sine, Saw, Square, Triangle };

// Phase accumulator oscillator; frequency may change every sample (sweeps, vibrato).
class Osc {
public:
  explicit Osc(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
  float Tick(double hz, double pulseWidth = 0.5) {
    double dt = hz / kRate;
    if (dt < 0) dt = 0;
    if (dt > 0.49) dt = 0.49;
    double p = phase_;
    double v = 0;
    switch (wave_) {
      case Wave::Sine: v = std::sin(kTwoPi * p); break;
      case Wave::Saw: v = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
      case Wave::Square: {
        v = p < pulseWidth ? 1.0 : -1.0;
        v += PolyBlep(p, dt);
        double q = p + 1.0 - pulseWidth;
        q -= std::floor(q);
        v -= PolyBlep(q, dt);
        break;
      }
      case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(p - 0.5); break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
  }

private:
  Wave wave_;
  double phase_;
};

// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
class Svf {
public:
  struct Out { float low, band, high; };
  Out Tick(float x, double cutoffHz, double q) {
    if (cutoffHz < 10) cutoffHz = 10;
    if (cutoffHz > kRate * 0.45) cutoffHz = kRate * 0.45;
    double g = std::tan(kPi * cutoffHz / kRate);
    double k = 1.0 / (q < 0.1 ? 0.1 : q);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    double low = v2, band = v1, high = x - k * v1 - v2;
    return {static_cast<float>(low), static_cast<float>(band), static_cast<float>(high)};
  }
  float Low(float x, double hz, double q = 0.707) { return Tick(x, hz, q).low; }
  float Band(float x, double hz, double q = 0.707) { return Tick(x, hz, q).band; }
  float High(float x, double hz, double q = 0.707) { return Tick(x, hz, q).high; }

private:
  double ic1_ = 0, ic2_ = 0;
};

// One-pole high-pass, used to keep DC out of the mix.
class DcBlock {
public:
  float Tick(float x) {
    float y = x - x1_ + 0.995f * y1_;
    x1_ = x;
    y1_ = y;
    return y;
  }

private:
  float x1_ = 0, y1_ = 0;
};

// Envelopes, as functions of time since the note began.
inline double ExpDecay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }
// Attack, decay to sustain, hold until gate, then release.
double Adsr(double t, double attack, double decay, double sustain, double gate, double release);
// Linear attack then exponential decay: the shape of most hits.
inline double Hit(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

inline float SoftClip(float x) { return static_cast<float>(std::tanh(x)); }

// Schroeder/Freeverb-style room: four combs and two all-passes. Only for tails, mixed wet.
class Reverb {
public:
  explicit Reverb(double roomSize = 0.8, double damping = 0.3);
  float Tick(float x);

private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_;
  float damp_;
};

// Buffer helpers.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1.0f);
// Adds src into a circular buffer: what runs past the end wraps to the start (seamless loops).
void MixWrapped(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1.0f);
float Peak(const Buffer& b);
double Rms(const Buffer& b, std::size_t from = 0, std::size_t count = SIZE_MAX);
void Normalize(Buffer& b, float peak);
// Short raised-cosine fades so one-shots start and end at silence.
void FadeEdges(Buffer& b, double fadeInSeconds, double fadeOutSeconds);
// Trims trailing near-silence below threshold (keeps a short margin), for tidy one-shots.
void TrimTail(Buffer& b, float threshold);
// Runs a stateful effect over a loop as if it had been playing forever: processes the loop twice
// and keeps the second pass, so tails from the end of the loop land at its start.
template <class F>
Buffer ProcessLooped(const Buffer& loop, F&& effect) {
  Buffer out(loop.size());
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      float y = effect(loop[i]);
      if (pass == 1) out[i] = y;
    }
  return out;
}

}  // namespace soundgen
