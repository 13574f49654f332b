#pragma once
// Measurements the generator's tests make on rendered sounds.
#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace soundgen::test {

inline Buffer FromPcm(const std::vector<std::int16_t>& pcm) {
  Buffer b(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) b[i] = pcm[i] / 32768.0f;
  return b;
}

// Spectral centroid (Hz) of the first n samples, Hann-windowed, by a plain DFT.
inline double SpectralCentroid(const Buffer& b, std::size_t n = 4096) {
  std::vector<double> x(n, 0.0);
  for (std::size_t i = 0; i < n && i < b.size(); ++i) x[i] = b[i] * (0.5 - 0.5 * std::cos(kTwoPi * double(i) / double(n)));
  double num = 0, den = 0;
  for (std::size_t k = 1; k < n / 2; ++k) {
    double re = 0, im = 0;
    double w = kTwoPi * double(k) / double(n);
    // Rotating phasor instead of sin/cos per sample.
    double cr = 1, ci = 0, sr = std::cos(w), si = -std::sin(w);
    for (std::size_t i = 0; i < n; ++i) {
      re += x[i] * cr;
      im += x[i] * ci;
      double t = cr * sr - ci * si;
      ci = cr * si + ci * sr;
      cr = t;
    }
    double p = re * re + im * im;
    num += p * double(k) * kRate / double(n);
    den += p;
  }
  return den > 0 ? num / den : 0;
}

// "Click energy" around a sample index of a looping buffer: mean squared second difference
// over a short window, read circularly. A discontinuity shows up as a spike in it.
inline double ClickEnergy(const Buffer& b, std::size_t at, std::size_t half = 32) {
  std::size_t n = b.size();
  double sum = 0;
  for (std::size_t k = 0; k < 2 * half; ++k) {
    std::size_t i = (at + n - half + k) % n;
    double d2 = double(b[(i + 1) % n]) - 2.0 * b[i] + b[(i + n - 1) % n];
    sum += d2 * d2;
  }
  return sum / double(2 * half);
}

// True when the end of a loop runs into its start like any other moment of it: the jump
// across the seam is not an outlier among all sample-to-sample jumps, and the click energy
// there is no higher than at the bar starts (which carry the same kind of transients).
inline bool SeamIsSmooth(const Buffer& b, std::size_t barLength, std::string* why = nullptr) {
  std::vector<float> jumps;
  jumps.reserve(b.size());
  for (std::size_t i = 1; i < b.size(); ++i) jumps.push_back(std::fabs(b[i] - b[i - 1]));
  std::sort(jumps.begin(), jumps.end());
  float p999 = jumps[jumps.size() * 999 / 1000];
  float seamJump = std::fabs(b.front() - b.back());
  double worstBarStart = 0;
  for (std::size_t at = barLength; at < b.size(); at += barLength) worstBarStart = std::max(worstBarStart, ClickEnergy(b, at));
  double seamEnergy = ClickEnergy(b, 0);
  if (why)
    *why = "seam jump " + std::to_string(seamJump) + " (99.9th percentile " + std::to_string(p999) + "), click energy " +
           std::to_string(seamEnergy) + " (worst bar start " + std::to_string(worstBarStart) + ")";
  return seamJump <= p999 && (worstBarStart == 0 ? seamEnergy < 1e-6 : seamEnergy <= 1.5 * worstBarStart);
}

}  // namespace soundgen::test
