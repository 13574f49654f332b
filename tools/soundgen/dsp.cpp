/*
 * Shapes, mixes, measures and cleans up float sample buffers. Reverb carries its delay lines from
 * one sample to the next; the other functions keep no state and change only the buffer they are
 * given.
 */
#include "tools/soundgen/dsp.h"

#include <algorithm>

namespace soundgen {

// The release starts from the level reached at the gate, so a note cut short does not jump. With
// attack 0.01, decay 0.1, sustain 0.5 and gate 0.06 it falls from 0.75, not from 0.5.
double Adsr(double t, double attack, double decay, double sustain, double gate, double release) {
  if (t < 0) return 0;
  auto level = [&](double u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0;
    u -= attack;
    if (u < decay) return 1.0 + (sustain - 1.0) * (u / decay);
    return sustain;
  };
  if (t < gate) return level(t);
  double r = t - gate;
  if (r >= release) return 0;
  return level(gate) * (1.0 - r / release);
}

// A roomSize of 0 to 1 gives a feedback of 0.7 to 0.98; at 1 or more the echoes would not die
// away.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damp_(static_cast<float>(damping)) {
  // Mutually prime lengths (Freeverb's, at 44.1 kHz) so the echoes do not ring at one pitch.
  for (int len : {1557, 1617, 1491, 1422, 1277, 1356}) combs_.push_back({std::vector<float>(len, 0.0f)});
  for (int len : {556, 441, 341}) allPasses_.push_back({std::vector<float>(len, 0.0f)});
}

// The combs run side by side and their sum passes through the all-passes in turn. The result is
// echo only, silent until the shortest comb (1277 samples) comes round.
float Reverb::Tick(float x) {
  float in = x * 0.2f;
  float sum = 0;
  for (auto& c : combs_) {
    float y = c.line[c.pos];
    c.store = y * (1.0f - damp_) + c.store * damp_;
    c.line[c.pos] = in + c.store * feedback_;
    c.pos = (c.pos + 1) % c.line.size();
    sum += y;
  }
  for (auto& a : allPasses_) {
    float b = a.line[a.pos];
    a.line[a.pos] = sum + b * 0.5f;
    a.pos = (a.pos + 1) % a.line.size();
    sum = b - sum;
  }
  return sum;
}

void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixWrapped(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  if (dst.empty()) return;
  // Wraps so a tail crosses the loop point: 4 samples at offset 6 of an 8-sample loop land on 6,
  // 7, 0 and 1.
  for (std::size_t i = 0; i < src.size(); ++i) dst[(offset + i) % dst.size()] += src[i] * gain;
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}

double Rms(const Buffer& b, std::size_t from, std::size_t count) {
  if (from >= b.size()) return 0;
  // Compared by subtraction because from + count could overflow for a huge count.
  std::size_t end = count > b.size() - from ? b.size() : from + count;
  double sum = 0;
  for (std::size_t i = from; i < end; ++i) sum += double(b[i]) * b[i];
  return end > from ? std::sqrt(sum / double(end - from)) : 0.0;
}

void Normalize(Buffer& b, float peak) {
  float p = Peak(b);
  // A silent or empty buffer has no peak to divide by and stays as it is.
  if (p <= 0) return;
  float g = peak / p;
  for (float& v : b) v *= g;
}

void FadeEdges(Buffer& b, double fadeInSeconds, double fadeOutSeconds) {
  std::size_t in = std::min(b.size(), Samples(fadeInSeconds));
  std::size_t out = std::min(b.size(), Samples(fadeOutSeconds));
  for (std::size_t i = 0; i < in; ++i)
    b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
  for (std::size_t i = 0; i < out; ++i)
    b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
}

void TrimTail(Buffer& b, float threshold) {
  std::size_t last = b.size();
  while (last > 0 && std::fabs(b[last - 1]) < threshold) --last;
  // Keeps up to 20 ms after the last sample that reaches the threshold; the min stops the buffer
  // from growing.
  b.resize(std::min(b.size(), last + Samples(0.02)));
}

}  // namespace soundgen
