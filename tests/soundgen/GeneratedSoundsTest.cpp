// The generated files: every name the game asks for exists, at a sane length and level, the
// effects start and end on silence, the music loops join without a click, and the build's
// files are exactly what the recipes render (the generator is deterministic).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "tests/soundgen/SoundAnalysis.h"
#include "tools/soundgen/catalog.h"
#include "tools/soundgen/wav.h"

using namespace soundgen;

namespace {

std::string FileOf(const std::string& name) { return std::string(TS_BINARY_DIR) + "/data/Sounds/" + name + ".wav"; }

WavData ReadOrFail(const std::string& name) {
  WavData wav;
  std::string error;
  EXPECT_TRUE(ReadWav(FileOf(name), wav, error)) << name << ": " << error;
  return wav;
}

// Runs of samples pinned at full scale: what clipping leaves behind.
int LongestFullScaleRun(const std::vector<std::int16_t>& pcm) {
  int longest = 0, run = 0;
  for (std::int16_t s : pcm) {
    run = (s >= 32700 || s <= -32700) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

TEST(GeneratedSounds, EveryNameTheGamePlaysHasASound) {
  // The interface wrappers, the hero, the hits per weapon, the monster animation events and
  // the music, as the game code spells them (names are case-sensitive).
  const char* names[] = {
      "UI_btnClick", "UI_gameover", "UI_popup_sfx", "UI_powerup_appear", "UI_reward_sfx", "UI_upgrade_sfx",
      "UI_victory", "hero_atk", "hero_roll", "hero_dash", "hero_die", "hero_revive", "enemy_hurt_punch",
      "enemy_hurt_sword", "enemy_hurt_hammer", "enemy_die", "monster_swing", "monster_shoot", "monster_magic",
      "monster_lightning", "monster_beam", "boss_roar", "boss_slam", "boss_charge", "boss_burrow", "bgm_lobby",
      "bgm_gameplay1", "bgm_gameplay2", "bgm_gameplay3"};
  for (const char* n : names) {
    EXPECT_NE(FindRecipe(n), nullptr) << n;
    EXPECT_TRUE(std::filesystem::exists(FileOf(n))) << n;
  }
  std::set<std::string> unique;
  for (const SoundRecipe& r : Catalog()) EXPECT_TRUE(unique.insert(r.name).second) << "twice: " << r.name;
}

TEST(GeneratedSounds, FilesAreWhatTheRecipesRenderByteForByte) {
  // The build's soundgen process wrote the files; rendering again here must agree exactly.
  for (const SoundRecipe& r : Catalog()) {
    WavData wav = ReadOrFail(r.name);
    EXPECT_EQ(wav.sampleRate, kRate) << r.name;
    EXPECT_EQ(wav.channels, 1) << r.name;
    EXPECT_TRUE(wav.samples == ToPcm16(RenderSound(r))) << r.name << " differs from a fresh render";
  }
}

TEST(GeneratedSounds, LevelsAreFullButNeverClip) {
  for (const SoundRecipe& r : Catalog()) {
    WavData wav = ReadOrFail(r.name);
    Buffer b = test::FromPcm(wav.samples);
    float peak = Peak(b);
    EXPECT_LE(peak, kEffectPeakMax + 0.01f) << r.name;
    EXPECT_GE(peak, r.kind == SoundKind::Music ? kMusicPeak - 0.01f : 0.5f) << r.name << " is too quiet";
    EXPECT_GE(Rms(b), 0.05) << r.name << " is mostly silence";
    EXPECT_LE(LongestFullScaleRun(wav.samples), 0) << r.name;
  }
}

TEST(GeneratedSounds, EffectsAreShortStartAtOnceAndEndOnSilence) {
  for (const SoundRecipe& r : Catalog()) {
    if (r.kind != SoundKind::Effect) continue;
    Buffer b = test::FromPcm(ReadOrFail(r.name).samples);
    double seconds = double(b.size()) / kRate;
    EXPECT_GE(seconds, 0.05) << r.name;
    EXPECT_LE(seconds, 3.0) << r.name;
    EXPECT_LT(std::fabs(b.front()), 0.003f) << r.name << " starts with a click";
    EXPECT_LT(std::fabs(b.back()), 0.003f) << r.name << " ends with a click";
    // A hit must be heard on the frame it is asked for: sound within the first 20 ms.
    auto onset = std::find_if(b.begin(), b.end(), [](float v) { return std::fabs(v) > 0.02f; });
    EXPECT_LT(double(onset - b.begin()) / kRate, 0.02) << r.name << " starts late";
  }
}

TEST(GeneratedSounds, EverySoundCarriesOnAPhoneSpeaker) {
  // Small speakers give little below a few hundred hertz: a sound that is all sub-bass
  // would be silent there, so each keeps a real share of its energy above 300 Hz.
  for (const SoundRecipe& r : Catalog()) {
    Buffer b = test::FromPcm(ReadOrFail(r.name).samples);
    Svf hp;
    double all = 0, high = 0;
    for (float v : b) {
      float h = hp.High(v, 300.0);
      all += double(v) * v;
      high += double(h) * h;
    }
    EXPECT_GT(high / all, 0.04) << r.name << ": " << high / all;
  }
}

TEST(GeneratedSounds, HitsDifferByWeapon) {
  // Blade bright, fist and hammer dull; the hammer heavier (longer) than the fist.
  Buffer punch = test::FromPcm(ReadOrFail("enemy_hurt_punch").samples);
  Buffer sword = test::FromPcm(ReadOrFail("enemy_hurt_sword").samples);
  Buffer hammer = test::FromPcm(ReadOrFail("enemy_hurt_hammer").samples);
  double cPunch = test::SpectralCentroid(punch), cSword = test::SpectralCentroid(sword),
         cHammer = test::SpectralCentroid(hammer);
  EXPECT_GT(cSword, 2.0 * cPunch) << cSword << " vs " << cPunch;
  EXPECT_GT(cSword, 2.0 * cHammer) << cSword << " vs " << cHammer;
  EXPECT_GT(hammer.size(), punch.size() * 3 / 2);
  EXPECT_GT(Rms(hammer), Rms(sword));
}

TEST(GeneratedSounds, MusicLoopsAreWholeBarsAndJoinWithoutAClick) {
  for (const SoundRecipe& r : Catalog()) {
    if (r.kind != SoundKind::Music) continue;
    Buffer b = test::FromPcm(ReadOrFail(r.name).samples);
    std::size_t sixteenth = static_cast<std::size_t>(kRate * 15.0 / r.bpm);
    ASSERT_DOUBLE_EQ(kRate * 15.0 / r.bpm, double(sixteenth)) << r.name << ": tempo must give whole samples";
    EXPECT_EQ(b.size(), sixteenth * 16 * static_cast<std::size_t>(r.bars)) << r.name;
    EXPECT_GE(double(b.size()) / kRate, 15.0) << r.name << " repeats too often";

    std::string why;
    EXPECT_TRUE(test::SeamIsSmooth(b, sixteenth * 16, &why)) << r.name << " clicks at the loop point: " << why;
    // No fade at either end: the last and first quarter second are about as loud as each other.
    std::size_t q = Samples(0.25);
    double head = Rms(b, 0, q), tail = Rms(b, b.size() - q, q);
    EXPECT_GT(tail, 0.35 * head) << r.name;
    EXPECT_GT(head, 0.35 * tail) << r.name;
  }
}

TEST(GeneratedSounds, TheSeamCheckCatchesALoopThatDoesNotJoin) {
  // Guard on the check above. A held chord looped at a whole number of its cycles joins; the
  // same chord cut off elsewhere clicks at every repeat, and so does one faded out at the end.
  auto chord = [](std::size_t n) {
    Buffer b(n);
    for (std::size_t i = 0; i < n; ++i)
      b[i] = 0.3f * static_cast<float>(std::sin(kTwoPi * 220.0 * double(i) / kRate) + std::sin(kTwoPi * 330.0 * double(i) / kRate));
    return b;
  };
  std::size_t whole = kRate;  // 1 s holds whole cycles of both 220 and 330 Hz
  EXPECT_TRUE(test::SeamIsSmooth(chord(whole), whole / 4));
  for (std::size_t cut : {37u, 101u, 59u}) EXPECT_FALSE(test::SeamIsSmooth(chord(whole - cut), whole / 4)) << cut;
  // Faded out at the end while the start is mid-wave: the repeat jumps from silence.
  Buffer full = chord(whole + 1000);
  Buffer shifted(full.begin() + 1000, full.end());
  for (std::size_t i = 0; i < 441; ++i) shifted[whole - 1 - i] *= float(i) / 441.0f;
  EXPECT_FALSE(test::SeamIsSmooth(shifted, whole / 4));
}
