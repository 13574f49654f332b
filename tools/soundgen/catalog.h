#pragma once
// Every sound the game plays, by the name it asks for ("Sounds/" + name), with its recipe.
#include <string>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace soundgen {

enum class SoundKind { Effect, Music };

// Music is mastered 6 dB below full scale: the manager plays it at full volume, and it has
// to sit under the effects (and leave them headroom in the mixer). No effect goes above
// 1 dB below full scale.
constexpr float kEffectPeakMax = 0.89f;
constexpr float kMusicPeak = 0.50f;

struct SoundRecipe {
  std::string name;
  SoundKind kind;
  Buffer (*render)();
  // Effects: the peak level it is mastered to (interface sounds sit below the hits).
  float level = kEffectPeakMax;
  // Music only: the loop is exactly bars * 4 beats at this tempo.
  double bpm = 0;
  int bars = 0;
};

const std::vector<SoundRecipe>& Catalog();
const SoundRecipe* FindRecipe(const std::string& name);

// The finished sound: rendered, mastered to its peak, edges faded (effects) or left
// continuous (music loops).
Buffer RenderSound(const SoundRecipe& recipe);

// Recipes, defined in effects.cpp and music.cpp.
namespace fx {
Buffer ButtonClick();
Buffer PopupSfx();
Buffer PowerupAppear();
Buffer GameOver();
Buffer RewardSfx();
Buffer UpgradeSfx();
Buffer Victory();
Buffer HeroAttack();
Buffer HeroRoll();
Buffer HeroDash();
Buffer HeroDie();
Buffer HeroRevive();
Buffer HurtPunch();
Buffer HurtSword();
Buffer HurtHammer();
Buffer EnemyDie();
Buffer MonsterSwing();
Buffer MonsterShoot();
Buffer MonsterMagic();
Buffer MonsterLightning();
Buffer MonsterBeam();
Buffer BossRoar();
Buffer BossSlam();
Buffer BossCharge();
Buffer BossBurrow();
}  // namespace fx

namespace music {
// Tempos are chosen so a sixteenth note is a whole number of samples: the loop length is then
// exact and every bar starts on the same sample it did the time before.
constexpr double kLobbyBpm = 90;
constexpr int kLobbyBars = 8;
constexpr double kGameplay1Bpm = 126;
constexpr double kGameplay2Bpm = 140;
constexpr double kGameplay3Bpm = 135;
constexpr int kGameplayBars = 16;
Buffer Lobby();
Buffer Gameplay1();
Buffer Gameplay2();
Buffer Gameplay3();
}  // namespace music

}  // namespace soundgen
