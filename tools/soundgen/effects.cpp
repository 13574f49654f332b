// Effect recipes. Each builds its sound from a few layers (a body, a transient, a tail), the way
// game hits and interface sounds are usually layered; RenderSound masters the result.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/catalog.h"

namespace soundgen::fx {
namespace {

// Frequency gliding exponentially from `from` to `to` with time constant tau.
inline double Glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

// Adds a room tail: the buffer grows by `tailSeconds` and gets `wet` of reverb mixed in.
void AddReverb(Buffer& b, float wet, double tailSeconds, double room = 0.75, double damp = 0.35) {
  b.resize(b.size() + Samples(tailSeconds), 0.0f);
  Reverb r(room, damp);
  for (float& v : b) v = v + wet * r.Tick(v);
}

// A struck bell / chime: two-operator FM with a decaying index, the classic bright metal tone.
Buffer Bell(double hz, double seconds, double tau, double ratio = 3.5, double index = 2.0) {
  Osc mod(Wave::Sine), car(Wave::Sine);
  return Make(seconds, [&, hz](double t) {
    double idx = index * std::exp(-t / (tau * 0.5));
    double m = mod.Tick(hz * ratio) * idx;
    return car.Tick(hz + m * hz * 0.5) * Hit(t, 0.002, tau);
  });
}

// A soft square pluck with a closing filter, for arpeggios.
Buffer Pluck(double hz, double seconds, double tau, double pulseWidth = 0.3, double brightness = 4000) {
  Osc o(Wave::Square), sub(Wave::Triangle);
  Svf f;
  return Make(seconds, [&, hz](double t) {
    double cutoff = hz * 1.5 + brightness * std::exp(-t / (tau * 0.6));
    float x = 0.7f * o.Tick(hz, pulseWidth) + 0.3f * sub.Tick(hz * 0.5);
    return f.Low(x, cutoff, 0.9) * Hit(t, 0.003, tau);
  });
}

// A brass-like note: detuned saws through a filter that opens with the attack, slight vibrato.
Buffer Brass(double hz, double seconds, double gate, double brightness = 2500) {
  Osc a(Wave::Saw), b(Wave::Saw, 0.37), v(Wave::Sine);
  Svf f;
  return Make(seconds, [&, hz, gate](double t) {
    double vib = 1.0 + 0.006 * v.Tick(5.5) * std::min(1.0, t / 0.3);
    double env = Adsr(t, 0.03, 0.15, 0.7, gate, 0.25);
    double cutoff = hz * 1.2 + brightness * Adsr(t, 0.06, 0.3, 0.5, gate, 0.25);
    float x = 0.5f * (a.Tick(hz * vib * 1.003) + b.Tick(hz * vib * 0.997));
    return f.Low(x, cutoff, 1.1) * env;
  });
}

// Filtered noise whose band sweeps up then down: the shape of any swing, roll or dash.
Buffer Whoosh(double seconds, double lowHz, double peakHz, double endHz, double q, std::uint64_t seed) {
  Rng rng(seed);
  Svf f, f2;
  // Fast rise so a move is heard the moment it starts, long fall for the air settling.
  double peakAt = seconds * 0.35;
  return Make(seconds, [&, seconds, peakAt](double t) {
    double u = t < peakAt ? t / peakAt : (t - peakAt) / (seconds - peakAt);
    double hz = t < peakAt ? lowHz * std::pow(peakHz / lowHz, u) : peakHz * std::pow(endHz / peakHz, u);
    double amp = t < peakAt ? std::pow(u, 0.8) : std::pow(1.0 - u, 2.0);
    float n = rng.Bipolar();
    return (f.Band(n, hz, q) + 0.4f * f2.Band(n, hz * 1.9, q)) * amp;
  });
}

// A kick-drum style thump: a sine falling in pitch, the body of every impact.
Buffer Thump(double seconds, double fromHz, double toHz, double pitchTau, double ampTau) {
  Osc o(Wave::Sine);
  return Make(seconds, [&](double t) { return o.Tick(Glide(t, fromHz, toHz, pitchTau)) * Hit(t, 0.0015, ampTau); });
}

// A burst of filtered noise (smack, crunch, debris).
Buffer Burst(double seconds, double cutoffHz, bool highPass, double ampTau, std::uint64_t seed, double q = 0.7) {
  Rng rng(seed);
  Svf f;
  return Make(seconds, [&, highPass](double t) {
    auto o = f.Tick(rng.Bipolar(), cutoffHz, q);
    return (highPass ? o.high : o.low) * Hit(t, 0.0008, ampTau);
  });
}

// A band of noise: the "smack" of a hit, the part a phone speaker actually plays.
Buffer Smack(double seconds, double centreHz, double q, double ampTau, std::uint64_t seed) {
  Rng rng(seed);
  Svf f;
  return Make(seconds, [&](double t) { return f.Band(rng.Bipolar(), centreHz, q) * Hit(t, 0.0005, ampTau) * 2.0; });
}

// Inharmonic partials decaying at their own rates: struck metal (blades, hammer heads).
Buffer Metal(double seconds, std::initializer_list<double> partials, double tau, double spread = 0.6) {
  std::vector<Osc> oscs(partials.size(), Osc(Wave::Sine));
  std::vector<double> hz(partials);
  return Make(seconds, [&](double t) {
    double s = 0;
    for (std::size_t k = 0; k < hz.size(); ++k)
      s += oscs[k].Tick(hz[k]) * Hit(t, 0.0005, tau * (1.0 - spread * double(k) / double(hz.size()))) / (1.0 + 0.4 * k);
    return s;
  });
}

// Short random glints high up: the sparkle on rewards and power-ups.
Buffer Sparkles(double seconds, double from, double to, int count, std::uint64_t seed) {
  Rng rng(seed);
  Buffer b(Samples(seconds), 0.0f);
  for (int i = 0; i < count; ++i) {
    double at = rng.Range(from, to);
    double hz = rng.Range(2500, 6000);
    MixInto(b, Bell(hz, 0.12, 0.03, 2.0, 0.8), Samples(at), static_cast<float>(rng.Range(0.15, 0.35)));
  }
  b.resize(Samples(seconds));
  return b;
}

void Saturate(Buffer& b, float drive) {
  for (float& v : b) v = SoftClip(v * drive) / SoftClip(drive);
}

}  // namespace

// --- Interface ---

Buffer ButtonClick() {
  Osc body(Wave::Sine), tock(Wave::Sine);
  Rng rng(11);
  Svf hp;
  return Make(0.08, [&](double t) {
    double s = body.Tick(Glide(t, 1900, 950, 0.008)) * Hit(t, 0.0008, 0.014);
    s += 0.45 * tock.Tick(620) * Hit(t, 0.001, 0.022);
    s += 0.35 * hp.High(rng.Bipolar(), 3500) * Hit(t, 0.0003, 0.003);
    return s;
  });
}

Buffer PopupSfx() {
  Osc a(Wave::Sine), b(Wave::Triangle);
  Buffer out = Make(0.22, [&](double t) {
    double hz = 320 + 620 * std::min(1.0, t / 0.07);
    return (a.Tick(hz) + 0.25 * b.Tick(hz * 2)) * Hit(t, 0.004, 0.06);
  });
  AddReverb(out, 0.25f, 0.15);
  return out;
}

Buffer PowerupAppear() {
  Buffer out(Samples(1.0), 0.0f);
  {
    Osc a(Wave::Square), b(Wave::Square, 0.5), c(Wave::Saw, 0.2);
    Svf f;
    MixInto(out, Make(0.55, [&](double t) {
      double hz = 260 * std::pow(4.0, std::min(1.0, t / 0.5));
      float x = 0.4f * (a.Tick(hz, 0.25) + b.Tick(hz * 1.007, 0.4)) + 0.3f * c.Tick(hz * 0.5);
      double env = std::min(1.0, t / 0.05) * (t > 0.45 ? std::max(0.0, 1.0 - (t - 0.45) / 0.1) : 1.0);
      return f.Low(x, 600 + 5000 * t / 0.55, 2.0) * env * 0.6;
    }), 0);
  }
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) MixInto(out, Bell(NoteHz(notes[i]), 0.5, 0.18), Samples(0.42 + 0.06 * i), 0.5f);
  MixInto(out, Sparkles(1.0, 0.2, 0.85, 10, 23), 0, 0.8f);
  out.resize(Samples(1.0));
  AddReverb(out, 0.35f, 0.5);
  return out;
}

Buffer GameOver() {
  Buffer out(Samples(1.9), 0.0f);
  // Falling minor line, then a low held minor chord.
  MixInto(out, Brass(NoteHz(67), 0.35, 0.2), 0);
  MixInto(out, Brass(NoteHz(63), 0.35, 0.2), Samples(0.26));
  MixInto(out, Brass(NoteHz(60), 0.35, 0.2), Samples(0.52));
  for (double n : {48.0, 55.0, 60.0, 63.0}) MixInto(out, Brass(NoteHz(n), 1.1, 0.7, 1200), Samples(0.8), 0.45f);
  MixInto(out, Thump(0.6, 90, 45, 0.05, 0.2), Samples(0.8), 0.6f);
  out.resize(Samples(1.9));
  AddReverb(out, 0.3f, 0.6);
  return out;
}

Buffer RewardSfx() {
  Buffer out(Samples(0.9), 0.0f);
  // The two-note coin chime, then a quieter echo of it.
  MixInto(out, Bell(NoteHz(83), 0.4, 0.08, 2.0, 1.5), 0, 0.7f);
  MixInto(out, Bell(NoteHz(88), 0.6, 0.2, 2.0, 1.5), Samples(0.075));
  MixInto(out, Bell(NoteHz(83), 0.3, 0.06, 2.0, 1.0), Samples(0.26), 0.3f);
  MixInto(out, Bell(NoteHz(88), 0.4, 0.15, 2.0, 1.0), Samples(0.335), 0.35f);
  MixInto(out, Sparkles(0.9, 0.05, 0.6, 7, 31), 0, 0.7f);
  out.resize(Samples(0.9));
  AddReverb(out, 0.25f, 0.3);
  return out;
}

Buffer UpgradeSfx() {
  Buffer out(Samples(0.8), 0.0f);
  const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6, rising
  for (int i = 0; i < 4; ++i)
    MixInto(out, Pluck(NoteHz(notes[i]), i == 3 ? 0.6 : 0.25, i == 3 ? 0.25 : 0.08, 0.3, 5000), Samples(0.065 * i),
            i == 3 ? 0.9f : 0.7f);
  MixInto(out, Bell(NoteHz(96), 0.5, 0.2), Samples(0.2), 0.35f);
  MixInto(out, Whoosh(0.3, 500, 4000, 3000, 1.5, 41), 0, 0.5f);
  out.resize(Samples(0.8));
  AddReverb(out, 0.3f, 0.35);
  return out;
}

Buffer Victory() {
  Buffer out(Samples(2.1), 0.0f);
  // Pick-up triplet into a held major chord, with a timpani hit under the chord.
  const double lead[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) MixInto(out, Brass(NoteHz(lead[i]), 0.3, 0.09), Samples(0.12 * i), 0.8f);
  for (double n : {60.0, 64.0, 67.0, 72.0, 79.0}) MixInto(out, Brass(NoteHz(n), 1.55, 1.2, 3000), Samples(0.36), 0.45f);
  MixInto(out, Thump(0.8, 120, 55, 0.06, 0.25), Samples(0.36), 0.7f);
  MixInto(out, Burst(0.3, 4000, true, 0.08, 53), Samples(0.36), 0.25f);
  MixInto(out, Sparkles(2.1, 0.4, 1.4, 12, 59), 0, 0.6f);
  out.resize(Samples(2.1));
  AddReverb(out, 0.35f, 0.6);
  return out;
}

// --- Hero ---

Buffer HeroAttack() {
  Buffer out = Whoosh(0.2, 700, 3200, 1100, 1.4, 61);
  MixInto(out, Whoosh(0.16, 300, 900, 400, 1.0, 67), Samples(0.02), 0.5f);
  return out;
}

Buffer HeroRoll() {
  Buffer out = Whoosh(0.38, 280, 1500, 380, 0.9, 71);
  // Cloth flutter on the swell.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(0.8 + 0.2 * std::sin(kTwoPi * 28.0 * i / kRate));
  MixInto(out, Thump(0.08, 140, 70, 0.02, 0.025), Samples(0.31), 0.3f);  // landing
  return out;
}

Buffer HeroDash() {
  Buffer out = Whoosh(0.26, 900, 5000, 2000, 1.8, 79);
  Osc zip(Wave::Saw);
  Svf f;
  MixInto(out, Make(0.22, [&](double t) {
    double hz = 220 * std::pow(6.0, t / 0.22);
    return f.Band(zip.Tick(hz), hz * 2, 3.0) * Hit(t, 0.01, 0.06);
  }), 0, 0.6f);
  MixInto(out, Thump(0.1, 180, 80, 0.015, 0.03), 0, 0.6f);
  return out;
}

Buffer HeroDie() {
  Buffer out(Samples(1.4), 0.0f);
  MixInto(out, Thump(0.5, 120, 42, 0.04, 0.15), 0, 0.9f);
  MixInto(out, Burst(0.2, 1500, false, 0.04, 83), 0, 0.5f);
  Osc a(Wave::Saw), b(Wave::Saw, 0.5), vib(Wave::Sine);
  Svf f;
  MixInto(out, Make(1.2, [&](double t) {
    double hz = 392 * std::pow(0.25, std::min(1.0, t / 1.0));
    double v = 1.0 + 0.02 * vib.Tick(6.0) * std::min(1.0, t / 0.4);
    float x = 0.5f * (a.Tick(hz * v) + b.Tick(hz * v * 1.01));
    return f.Low(x, hz * 7, 1.5) * Adsr(t, 0.03, 0.2, 0.7, 0.9, 0.3);
  }), Samples(0.05), 0.6f);
  AddReverb(out, 0.3f, 0.5);
  return out;
}

Buffer HeroRevive() {
  Buffer out(Samples(1.5), 0.0f);
  const double notes[] = {72, 79, 84, 88, 91};  // C5 G5 C6 E6 G6
  for (int i = 0; i < 5; ++i) MixInto(out, Bell(NoteHz(notes[i]), 0.9, 0.35), Samples(0.09 * i), 0.55f);
  Osc a(Wave::Saw), b(Wave::Saw, 0.3), c(Wave::Saw, 0.6);
  Svf f;
  MixInto(out, Make(1.3, [&](double t) {
    double hz = NoteHz(60);
    float x = (a.Tick(hz) + b.Tick(hz * 1.5 * 1.004) + c.Tick(hz * 2 * 0.996)) / 3.0f;
    return f.Low(x, 400 + 3000 * std::min(1.0, t / 0.9), 0.8) * Adsr(t, 0.5, 0.3, 0.6, 1.0, 0.3);
  }), 0, 0.5f);
  MixInto(out, Sparkles(1.5, 0.3, 1.2, 14, 89), 0, 0.7f);
  out.resize(Samples(1.5));
  AddReverb(out, 0.35f, 0.6);
  return out;
}

// --- Hits on monsters, one per weapon: fist thud, blade slash, hammer crunch ---

Buffer HurtPunch() {
  Buffer out = Thump(0.22, 190, 62, 0.02, 0.055);
  for (float& v : out) v *= 0.7f;
  MixInto(out, Smack(0.08, 1400, 1.1, 0.018, 97), 0, 1.7f);
  MixInto(out, Smack(0.05, 3200, 1.4, 0.006, 99), 0, 0.35f);
  MixInto(out, Burst(0.03, 5000, true, 0.004, 101), 0, 0.25f);
  Saturate(out, 2.2f);
  return out;
}

Buffer HurtSword() {
  Buffer out = Burst(0.1, 2500, true, 0.028, 103, 0.9);
  {
    Rng rng(107);
    Svf f;
    // The edge cutting through: a short band of noise sweeping up.
    MixInto(out, Make(0.07, [&](double t) { return f.Band(rng.Bipolar(), 2000 + 60000 * t, 2.0) * Hit(t, 0.004, 0.02); }),
            0, 0.8f);
  }
  MixInto(out, Metal(0.35, {1870, 2960, 4410, 5830}, 0.14), Samples(0.005), 0.28f);
  MixInto(out, Thump(0.08, 150, 80, 0.02, 0.03), 0, 0.5f);
  return out;
}

Buffer HurtHammer() {
  Buffer out = Thump(0.45, 120, 42, 0.045, 0.13);
  MixInto(out, Burst(0.15, 900, false, 0.045, 109, 1.2), 0, 0.8f);
  MixInto(out, Smack(0.15, 650, 0.9, 0.04, 111), 0, 0.8f);  // the crunch
  MixInto(out, Burst(0.08, 3000, true, 0.015, 113), 0, 0.3f);
  MixInto(out, Metal(0.3, {520, 1230, 1710, 2650}, 0.09), 0, 0.45f);
  Saturate(out, 2.5f);
  return out;
}

Buffer EnemyDie() {
  Buffer out(Samples(0.9), 0.0f);
  MixInto(out, Thump(0.3, 130, 50, 0.03, 0.09), 0, 0.7f);
  Osc a(Wave::Saw), vib(Wave::Sine);
  Svf f1, f2;
  Rng rng(127);
  MixInto(out, Make(0.6, [&](double t) {
    double hz = 150 * std::pow(0.4, t / 0.6) * (1.0 + 0.03 * vib.Tick(9.0)) * (1.0 + 0.01 * rng.Bipolar());
    float x = a.Tick(hz);
    double formant = 750 - 350 * t / 0.6;
    return (f1.Band(x, formant, 3.0) + 0.5f * f2.Band(x, formant * 2.3, 4.0)) * Adsr(t, 0.02, 0.1, 0.8, 0.45, 0.15) * 1.6;
  }), Samples(0.02), 0.8f);
  {
    Rng r2(131);
    Svf f;
    // The "poof" of the body vanishing: noise whose filter closes.
    MixInto(out, Make(0.5, [&](double t) { return f.Low(r2.Bipolar(), 3000 * std::pow(0.1, t / 0.5)) * Hit(t, 0.01, 0.12); }),
            Samples(0.12), 0.6f);
  }
  out.resize(Samples(0.9));
  return out;
}

// --- Monster animation sounds (played at the monster's position) ---

Buffer MonsterSwing() {
  Buffer out = Whoosh(0.34, 220, 1000, 260, 1.1, 137);
  MixInto(out, Whoosh(0.3, 120, 450, 150, 0.8, 139), Samples(0.02), 0.6f);
  return out;
}

Buffer MonsterShoot() {
  Buffer out = Burst(0.35, 1600, false, 0.09, 149, 1.0);
  Osc o(Wave::Triangle);
  MixInto(out, Make(0.3, [&](double t) { return o.Tick(Glide(t, 950, 240, 0.06)) * Hit(t, 0.002, 0.08); }), 0, 0.7f);
  MixInto(out, Thump(0.12, 200, 90, 0.02, 0.04), 0, 0.5f);
  return out;
}

Buffer MonsterMagic() {
  Osc mod(Wave::Sine), car(Wave::Sine), trem(Wave::Sine);
  Buffer out = Make(0.9, [&](double t) {
    double hz = 480 * std::pow(1.6, t / 0.9);
    double idx = 1.5 + 1.2 * std::sin(kTwoPi * 3.0 * t);
    double m = mod.Tick(hz * 1.41) * idx;
    return car.Tick(hz + m * hz * 0.4) * (0.75 + 0.25 * trem.Tick(13.0)) * Adsr(t, 0.08, 0.2, 0.7, 0.65, 0.25);
  });
  MixInto(out, Sparkles(0.9, 0.1, 0.7, 8, 151), 0, 0.5f);
  AddReverb(out, 0.35f, 0.5);
  return out;
}

Buffer MonsterLightning() {
  Buffer out(Samples(1.5), 0.0f);
  // A sharp crack with two after-crackles, then rolling thunder.
  for (double at : {0.0, 0.028, 0.075}) MixInto(out, Burst(0.08, 1800, true, 0.012, 157 + std::uint64_t(at * 1000)), Samples(at), 1.0f);
  {
    Rng rng(163);
    Svf f;
    Osc lfo(Wave::Sine);
    MixInto(out, Make(1.4, [&](double t) {
      return f.Low(rng.Bipolar(), 160, 0.9) * Hit(t, 0.04, 0.45) * (0.7 + 0.3 * lfo.Tick(4.0)) * 3.0;
    }), Samples(0.02), 1.0f);
  }
  out.resize(Samples(1.5));
  Saturate(out, 1.5f);
  AddReverb(out, 0.25f, 0.4);
  return out;
}

Buffer MonsterBeam() {
  Osc a(Wave::Saw), b(Wave::Saw, 0.4), sub(Wave::Square), wob(Wave::Sine);
  Svf f;
  return Make(1.5, [&](double t) {
    double w = wob.Tick(3.0);
    float x = 0.4f * (a.Tick(110) + b.Tick(110.8)) + 0.3f * sub.Tick(55);
    return f.Low(x, 1500 + 900 * w, 2.5) * (0.8 + 0.2 * w) * Adsr(t, 0.12, 0.1, 0.9, 1.3, 0.2);
  });
}

Buffer BossRoar() {
  Osc a(Wave::Saw), b(Wave::Saw, 0.3), vib(Wave::Sine);
  Rng rng(167);
  Svf f1, f2, fn;
  Buffer out = Make(1.3, [&](double t) {
    double hz = (70 + 25 * std::sin(kPi * std::min(1.0, t / 1.1))) * (1.0 + 0.04 * vib.Tick(7.0) + 0.02 * rng.Bipolar());
    float x = 0.5f * (a.Tick(hz) + b.Tick(hz * 1.51));
    float breath = fn.Band(rng.Bipolar(), 1100, 1.0);
    double f = 550 + 250 * std::sin(kPi * std::min(1.0, t / 1.2));
    float s = f1.Band(x, f, 4.0) * 1.6f + f2.Band(x, f * 2.0, 5.0) + 0.35f * breath;
    return s * Adsr(t, 0.08, 0.2, 0.8, 1.0, 0.3);
  });
  Saturate(out, 2.5f);
  AddReverb(out, 0.25f, 0.5);
  return out;
}

Buffer BossSlam() {
  Buffer out = Thump(1.0, 85, 30, 0.07, 0.25);
  {
    Rng rng(173);
    Svf f;
    MixInto(out, Make(1.2, [&](double t) { return f.Low(rng.Bipolar(), 180, 0.9) * Hit(t, 0.01, 0.35) * 2.5; }), 0, 0.9f);
  }
  MixInto(out, Burst(0.12, 1200, false, 0.03, 179, 1.0), 0, 0.8f);
  MixInto(out, Smack(0.3, 800, 0.8, 0.07, 183), 0, 2.4f);
  Rng debris(181);
  for (int i = 0; i < 9; ++i)
    MixInto(out, Burst(0.05, debris.Range(1500, 4000), true, 0.008, 191 + i), Samples(debris.Range(0.05, 0.6)),
            static_cast<float>(debris.Range(0.1, 0.3)));
  Saturate(out, 2.0f);
  AddReverb(out, 0.2f, 0.4);
  return out;
}

Buffer BossCharge() {
  Rng rng(197);
  Svf f;
  Osc g(Wave::Saw);
  Svf gf;
  return Make(0.9, [&](double t) {
    double u = t / 0.9;
    float air = f.Band(rng.Bipolar(), 200 * std::pow(12.0, u), 1.2) * static_cast<float>(std::min(1.0, u * 1.5));
    float growl = gf.Low(g.Tick(60 + 70 * u), 500, 1.5);
    return (air + 0.6f * growl) * Adsr(t, 0.05, 0.1, 1.0, 0.75, 0.15);
  });
}

Buffer BossBurrow() {
  Rng rng(199), grains(211);
  Svf f, f2;
  double grain = 0;
  return Make(1.1, [&](double t) {
    // Dirt: low noise whose level jumps between random clods.
    if (grains.Uniform() < 0.004) grain = grains.Range(0.4, 1.0);
    grain *= 0.9993;
    float n = rng.Bipolar();
    return (f.Low(n, 350, 0.8) * 2.0 + f2.Band(n, 1400, 1.5) * grain) * Adsr(t, 0.08, 0.2, 0.8, 0.9, 0.2);
  });
}

}  // namespace soundgen::fx
