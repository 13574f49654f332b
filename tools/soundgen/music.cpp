// Music loops: a small step sequencer over a circular buffer. Notes that ring past the end of
// the loop wrap to its start and the stateful effects run as if the loop had been playing
// already, so the last sample leads into the first with no click and no gap.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundgen/catalog.h"

namespace soundgen::music {
namespace {

// --- Drum kit ---

Buffer Kick(double punch = 1.0) {
  Osc o(Wave::Sine);
  Rng rng(3);
  Svf f;
  return Make(0.45, [&](double t) {
    double hz = 48 + 110 * punch * std::exp(-t / 0.03);
    double body = o.Tick(hz) * Hit(t, 0.001, 0.13);
    double click = f.Band(rng.Bipolar(), 3000, 0.8) * Hit(t, 0.0003, 0.003) * 0.6;
    return SoftClip(static_cast<float>(1.4 * (body + click)));
  });
}

Buffer Snare(double tau = 0.11) {
  Osc tone(Wave::Triangle);
  Rng rng(5);
  Svf f, hp;
  return Make(0.35, [&](double t) {
    float n = rng.Bipolar();
    double s = 0.55 * tone.Tick(190 * (1.0 + 0.3 * std::exp(-t / 0.01))) * Hit(t, 0.001, 0.04);
    s += 0.8 * f.Band(n, 1900, 0.7) * Hit(t, 0.001, tau);
    s += 0.35 * hp.High(n, 6000) * Hit(t, 0.001, tau * 0.7);
    return s;
  });
}

Buffer Clap() {
  Rng rng(7);
  Svf f;
  return Make(0.3, [&](double t) {
    // Three quick slaps then a short room tail: the usual hand-clap shape.
    double env = 0;
    for (double at : {0.0, 0.011, 0.022}) env = std::max(env, Hit(t - at, 0.0005, 0.006));
    env = std::max(env, 0.6 * Hit(t - 0.03, 0.001, 0.07));
    return f.Band(rng.Bipolar(), 1300, 1.2) * env * 1.8;
  });
}

Buffer Hat(bool open, std::uint64_t seed) {
  Rng rng(seed);
  Svf f;
  double tau = open ? 0.11 : 0.022;
  return Make(open ? 0.35 : 0.08, [&](double t) { return f.High(rng.Bipolar(), 7500, 0.9) * Hit(t, 0.0005, tau); });
}

// Crash cymbal: bright noise with a few clangy partials, marking the start of a phrase.
Buffer Crash(std::uint64_t seed) {
  Rng rng(seed);
  Svf f;
  Osc a(Wave::Square), b(Wave::Square, 0.3);
  return Make(1.6, [&](double t) {
    float metal = 0.3f * (a.Tick(587.0, 0.5) * b.Tick(845.0, 0.5));
    return (f.High(rng.Bipolar() + metal, 5000, 0.7)) * Hit(t, 0.002, 0.45);
  });
}

Buffer Shaker(std::uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return Make(0.1, [&](double t) { return f.Band(rng.Bipolar(), 6500, 1.2) * Hit(t, 0.012, 0.025); });
}

Buffer Tom(double hz) {
  Osc o(Wave::Sine);
  return Make(0.4, [&](double t) { return o.Tick(hz * (1.0 + 0.5 * std::exp(-t / 0.04))) * Hit(t, 0.001, 0.15); });
}

// --- Pitched voices ---

Buffer Bass(double note, double seconds, double brightness, double gate) {
  double hz = NoteHz(note);
  Osc saw(Wave::Saw), sub(Wave::Sine);
  Svf f;
  return Make(seconds, [&](double t) {
    // Mostly saw with a little sine under it: phone speakers play the harmonics, not the sub.
    float x = 0.65f * saw.Tick(hz) + 0.35f * sub.Tick(hz);
    double cutoff = hz * 3 + brightness * std::exp(-t / 0.08);
    return f.Low(x, cutoff, 1.2) * Adsr(t, 0.004, 0.1, 0.8, gate, 0.05);
  });
}

// Electric piano: FM with a ratio of 1 and a fast-decaying index gives the bell-ish attack.
Buffer EPiano(double note, double gate) {
  double hz = NoteHz(note);
  Osc mod(Wave::Sine), car(Wave::Sine), trem(Wave::Sine, 0.25);
  return Make(gate + 0.6, [&](double t) {
    double m = mod.Tick(hz) * (1.2 * std::exp(-t / 0.25) + 0.15);
    double v = car.Tick(hz + m * hz);
    return v * (0.9 + 0.1 * trem.Tick(4.5)) * Adsr(t, 0.003, 1.2, 0.35, gate, 0.5) * Hit(t, 0.003, 2.5);
  });
}

Buffer Pad(double note, double gate, double brightness) {
  double hz = NoteHz(note);
  Osc a(Wave::Saw), b(Wave::Saw, 0.33), c(Wave::Saw, 0.66), lfo(Wave::Sine);
  Svf f;
  return Make(gate + 0.5, [&](double t) {
    float x = (a.Tick(hz * 0.996) + b.Tick(hz) + c.Tick(hz * 1.004)) / 3.0f;
    double cutoff = brightness * (1.0 + 0.25 * lfo.Tick(0.3));
    return f.Low(x, cutoff, 0.8) * Adsr(t, 0.35, 0.5, 0.8, gate, 0.5);
  });
}

Buffer Stab(double note, double gate, double brightness) {
  double hz = NoteHz(note);
  Osc a(Wave::Saw), b(Wave::Saw, 0.5), sq(Wave::Square);
  Svf f;
  return Make(gate + 0.15, [&](double t) {
    float x = 0.4f * (a.Tick(hz * 0.995) + b.Tick(hz * 1.005)) + 0.2f * sq.Tick(hz * 0.5, 0.4);
    double cutoff = 500 + brightness * std::exp(-t / 0.09);
    return f.Low(x, cutoff, 1.3) * Adsr(t, 0.003, 0.08, 0.6, gate, 0.08);
  });
}

Buffer Lead(double note, double gate, double tau) {
  double hz = NoteHz(note);
  Osc sq(Wave::Square), tri(Wave::Triangle), vib(Wave::Sine);
  Svf f;
  return Make(gate + 0.3, [&](double t) {
    double v = 1.0 + 0.004 * vib.Tick(5.5) * std::min(1.0, t / 0.2);
    float x = 0.6f * sq.Tick(hz * v, 0.3) + 0.4f * tri.Tick(hz * v * 2.0);
    return f.Low(x, hz * 2.0 + 3500 * std::exp(-t / tau), 1.0) * Adsr(t, 0.005, tau, 0.5, gate, 0.12);
  });
}

// --- Arrangement ---

struct Chord {
  int root;                // bass note (MIDI)
  std::vector<int> tones;  // voicing for chords and melody (MIDI)
};

// Everything one loop is made of, mixed onto separate buses so the master can duck and send.
struct Song {
  Song(double bpm, int bars) : step(static_cast<std::size_t>(kRate * 15.0 / bpm + 0.5)), bars(bars) {
    std::size_t length = step * 16 * static_cast<std::size_t>(bars);
    drums.assign(length, 0.0f);
    bass.assign(length, 0.0f);
    harmony.assign(length, 0.0f);
    lead.assign(length, 0.0f);
  }
  std::size_t At(int bar, double sixteenth) const {
    return static_cast<std::size_t>(bar) * 16 * step + static_cast<std::size_t>(sixteenth * double(step) + 0.5);
  }
  double Steps(double n) const { return n * double(step) / kRate; }  // seconds in n sixteenths

  std::size_t step;
  int bars;
  Buffer drums, bass, harmony, lead;
  std::vector<std::size_t> kicks;  // where the kick lands, for the pumping duck
};

void AddKick(Song& s, int bar, double sixteenth, float gain) {
  MixWrapped(s.drums, Kick(), s.At(bar, sixteenth), gain);
  s.kicks.push_back(s.At(bar, sixteenth));
}

// Picks melody notes from the chord, moving mostly by small steps, so lines sound composed.
class MelodyPicker {
public:
  explicit MelodyPicker(std::uint64_t seed) : rng_(seed) {}
  int Next(const Chord& c, int lowest, int highest) {
    std::vector<int> pool;
    for (int octave = -24; octave <= 24; octave += 12)
      for (int t : c.tones)
        if (t + octave >= lowest && t + octave <= highest) pool.push_back(t + octave);
    std::sort(pool.begin(), pool.end());
    if (last_ < 0) last_ = pool[pool.size() / 2];
    // Nearest pool note to the last, then a random step of -2..+2 positions around it.
    std::size_t near = 0;
    for (std::size_t i = 0; i < pool.size(); ++i)
      if (std::abs(pool[i] - last_) < std::abs(pool[near] - last_)) near = i;
    int move = static_cast<int>(rng_.Next() % 5) - 2;
    int idx = std::clamp(static_cast<int>(near) + move, 0, static_cast<int>(pool.size()) - 1);
    last_ = pool[static_cast<std::size_t>(idx)];
    return last_;
  }
  double Chance() { return rng_.Uniform(); }

private:
  Rng rng_;
  int last_ = -1;
};

// Ducks the bass and harmony after every kick: the pumping that makes dance tracks drive.
void Duck(Song& s, Buffer& bus, double depth, double tau) {
  if (s.kicks.empty()) return;
  std::vector<std::size_t> k = s.kicks;
  std::sort(k.begin(), k.end());
  std::size_t n = bus.size();
  std::size_t ki = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (ki + 1 < k.size() && k[ki + 1] <= i) ++ki;
    // Before the first kick of the loop, the last kick of the previous pass is the one sounding.
    std::size_t since = k[ki] <= i ? i - k[ki] : i + n - k.back();
    bus[i] *= static_cast<float>(1.0 - depth * std::exp(-double(since) / (tau * kRate)));
  }
}

Buffer Master(Song& s, float harmonyReverb, float leadReverb, float drumGain, float bassGain, float harmonyGain,
              float leadGain) {
  std::size_t n = s.drums.size();
  Buffer send(n);
  for (std::size_t i = 0; i < n; ++i) send[i] = s.harmony[i] * harmonyReverb + s.lead[i] * leadReverb + s.drums[i] * 0.05f;
  Reverb room(0.82, 0.4);
  Buffer wet = ProcessLooped(send, [&](float x) { return room.Tick(x); });
  Buffer mix(n);
  for (std::size_t i = 0; i < n; ++i)
    mix[i] = s.drums[i] * drumGain + s.bass[i] * bassGain + s.harmony[i] * harmonyGain + s.lead[i] * leadGain + wet[i];
  // A broad lift around 3.5 kHz for presence on small speakers, and no DC.
  DcBlock dc;
  Svf presence;
  Buffer clean = ProcessLooped(mix, [&](float x) { return dc.Tick(x + 0.6f * presence.Band(x, 3500, 0.6)); });
  // Gentle bus saturation glues the parts together; the level is set afterwards.
  float p = Peak(clean);
  if (p > 0)
    for (float& v : clean) v = SoftClip(v / p * 1.3f);
  Normalize(clean, kMusicPeak);
  return clean;
}

}  // namespace

Buffer Lobby() {
  // Calm: F major seventh colours, electric piano, soft pad, brushed groove at 90 BPM.
  Song s(kLobbyBpm, kLobbyBars);
  const std::vector<Chord> prog = {
      {41, {57, 60, 64, 65}},  // Fmaj7
      {38, {57, 60, 62, 65}},  // Dm7
      {46, {57, 62, 65, 70}},  // Bbmaj7
      {36, {55, 60, 64, 67}},  // C
  };
  MelodyPicker mel(1001);
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = prog[static_cast<std::size_t>(bar / 2) % prog.size()];
    // Drums: kick on 1 and the "and" of 3, a soft snare on 2 and 4, shaker eighths.
    AddKick(s, bar, 0, 0.7f);
    AddKick(s, bar, 10, 0.45f);
    if (bar % 2 == 1) AddKick(s, bar, 14, 0.3f);
    MixWrapped(s.drums, Snare(0.08), s.At(bar, 4), 0.35f);
    MixWrapped(s.drums, Snare(0.08), s.At(bar, 12), 0.35f);
    for (int e = 0; e < 16; e += 2) MixWrapped(s.drums, Shaker(300 + bar * 16 + e), s.At(bar, e), e % 4 == 2 ? 0.45f : 0.25f);
    // Bass: root, fifth, a passing octave.
    MixWrapped(s.bass, Bass(c.root, s.Steps(8), 500, s.Steps(6)), s.At(bar, 0), 0.8f);
    MixWrapped(s.bass, Bass(c.root + 7, s.Steps(4), 400, s.Steps(3)), s.At(bar, 8), 0.6f);
    MixWrapped(s.bass, Bass(c.root + 12, s.Steps(4), 400, s.Steps(3)), s.At(bar, 12), 0.55f);
    // Harmony: a piano chord each half bar, lightly strummed, over a held pad.
    for (int half = 0; half < 2; ++half)
      for (std::size_t k = 0; k < c.tones.size(); ++k)
        MixWrapped(s.harmony, EPiano(c.tones[k], s.Steps(7)), s.At(bar, half * 8 + 0.12 * double(k)), 0.22f);
    if (bar % 2 == 0)
      for (int t : c.tones) MixWrapped(s.harmony, Pad(t - 12, s.Steps(30), 1400), s.At(bar, 0), 0.06f);
    // Melody: a few unhurried notes per bar, more in the second half of the loop.
    const double rhythm[] = {0, 3, 6, 10, 12};
    for (double st : rhythm) {
      if (mel.Chance() < (bar >= 4 ? 0.7 : 0.45)) {
        MixWrapped(s.lead, Lead(mel.Next(c, 67, 84), s.Steps(2.5), 0.25), s.At(bar, st), 0.2f);
      }
    }
  }
  Duck(s, s.bass, 0.25, 0.12);
  return Master(s, 0.35f, 0.5f, 0.9f, 0.9f, 1.0f, 1.0f);
}

namespace {

// Shared skeleton of the battle tracks: 16 bars, the second half adds the lead and more drums.
struct BattleStyle {
  double bpm;
  std::vector<Chord> prog;  // one chord per two bars, repeated
  std::vector<double> kick;
  std::vector<double> snare;
  std::vector<double> bassSteps;  // where bass notes start (sixteenths)
  std::vector<int> bassOctave;    // octave jump per bass note (0 or 12)
  std::vector<double> stabs;      // where chord stabs land
  double bassLength;              // in sixteenths
  std::uint64_t seed;
  bool clap;
};

Buffer Battle(const BattleStyle& st) {
  Song s(st.bpm, kGameplayBars);
  MelodyPicker mel(st.seed);
  for (int bar = 0; bar < s.bars; ++bar) {
    const Chord& c = st.prog[static_cast<std::size_t>(bar / 2) % st.prog.size()];
    bool second = bar >= s.bars / 2;
    bool fill = bar % 8 == 7;
    for (double k : st.kick) AddKick(s, bar, k, 0.75f);
    if (bar % 8 == 0) MixWrapped(s.drums, Crash(700 + bar), s.At(bar, 0), 0.3f);
    for (double k : st.snare) MixWrapped(s.drums, st.clap ? Clap() : Snare(), s.At(bar, k), 0.6f);
    if (st.clap)
      for (double k : st.snare) MixWrapped(s.drums, Snare(0.07), s.At(bar, k), 0.25f);
    for (int h = 0; h < 16; ++h) {
      bool offbeat = h % 4 == 2;
      if (offbeat) MixWrapped(s.drums, Hat(true, 500 + bar * 16 + h), s.At(bar, h), second ? 0.3f : 0.22f);
      else if (second || h % 2 == 0)
        MixWrapped(s.drums, Hat(false, 900 + bar * 16 + h), s.At(bar, h), h % 2 ? 0.16f : 0.26f);
    }
    if (fill) {
      // Tom run into the next phrase.
      const double toms[] = {160, 130, 105, 85};
      for (int i = 0; i < 4; ++i) MixWrapped(s.drums, Tom(toms[i]), s.At(bar, 12 + i), 0.55f);
    }
    for (std::size_t i = 0; i < st.bassSteps.size(); ++i) {
      int note = c.root + st.bassOctave[i % st.bassOctave.size()];
      MixWrapped(s.bass, Bass(note, s.Steps(st.bassLength + 2), 1800, s.Steps(st.bassLength)), s.At(bar, st.bassSteps[i]),
                 0.75f);
    }
    for (double sp : st.stabs)
      for (int t : c.tones) MixWrapped(s.harmony, Stab(t, s.Steps(1.5), second ? 4200 : 3000), s.At(bar, sp), 0.2f);
    if (bar % 2 == 0)
      for (int t : c.tones) MixWrapped(s.harmony, Pad(t, s.Steps(30), 2400), s.At(bar, 0), 0.07f);
    // Lead: an arpeggio in the first half, a melodic line in the second.
    if (!second) {
      for (int a = 0; a < 16; a += 2)
        MixWrapped(s.lead, Lead(c.tones[static_cast<std::size_t>(a / 2) % c.tones.size()] + 12, s.Steps(1), 0.05),
                   s.At(bar, a), 0.14f);
    } else {
      const double rhythm[] = {0, 2, 3, 6, 8, 10, 11, 14};
      for (double r : rhythm)
        if (mel.Chance() < 0.75) MixWrapped(s.lead, Lead(mel.Next(c, 69, 88), s.Steps(1.6), 0.12), s.At(bar, r), 0.22f);
    }
  }
  Duck(s, s.bass, 0.5, 0.09);
  Duck(s, s.harmony, 0.45, 0.12);
  return Master(s, 0.3f, 0.35f, 1.0f, 0.95f, 1.0f, 1.0f);
}

}  // namespace

Buffer Gameplay1() {
  // A minor, four on the floor, octave bass: the steady "keep fighting" track.
  return Battle({kGameplay1Bpm,
                 {{45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {48, {55, 60, 64, 67}}, {43, {55, 59, 62, 67}}},
                 {0, 4, 8, 12},
                 {4, 12},
                 {0, 2, 4, 6, 8, 10, 12, 14},
                 {0, 12},
                 {2, 6, 10, 14},
                 1.5,
                 2001,
                 true});
}

Buffer Gameplay2() {
  // D minor at 140 with a broken beat and a galloping bass: the fastest of the three.
  return Battle({kGameplay2Bpm,
                 {{38, {57, 62, 65, 69}}, {46, {58, 62, 65, 70}}, {43, {58, 62, 67, 70}}, {45, {57, 61, 64, 69}}},
                 {0, 6, 10},
                 {4, 12},
                 {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15},
                 {0, 0, 12},
                 {0, 3, 6, 10, 13},
                 0.8,
                 2002,
                 false});
}

Buffer Gameplay3() {
  // E minor, syncopated bass and off-beat stabs: the heavy, driving one.
  return Battle({kGameplay3Bpm,
                 {{40, {55, 59, 64, 67}}, {36, {55, 60, 64, 67}}, {38, {57, 62, 66, 69}}, {35, {54, 59, 63, 66}}},
                 {0, 4, 8, 12, 14},
                 {4, 12},
                 {0, 3, 6, 8, 11, 14},
                 {0, 0, 12, 0, 12, 0},
                 {2, 6, 10, 14},
                 2.0,
                 2003,
                 false});
}

}  // namespace soundgen::music
