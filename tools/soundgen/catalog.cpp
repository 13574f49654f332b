/*
 * Holds the table of game sounds and turns an entry into finished samples. The table is built on
 * first use and shared from then on; a lookup by name walks it, and rendering calls the entry's
 * function pointer. Effects are then levelled, trimmed and faded here, while music is returned as
 * its song made it.
 */
#include "tools/soundgen/catalog.h"

namespace soundgen {

const std::vector<SoundRecipe>& Catalog() {
  // The lambda runs once and the list is const afterwards, so the pointers FindRecipe returns into
  // it stay valid.
  static const std::vector<SoundRecipe> recipes = [] {
    using K = SoundKind;
    // An entry that gives no level, such as hero_die, takes the default of 0.89.
    std::vector<SoundRecipe> r = {
        // Interface (the screen manager's sound wrappers).
        {"UI_btnClick", K::Effect, fx::ButtonClick, 0.55f},
        {"UI_popup_sfx", K::Effect, fx::PopupSfx, 0.6f},
        {"UI_powerup_appear", K::Effect, fx::PowerupAppear, 0.75f},
        {"UI_gameover", K::Effect, fx::GameOver, 0.8f},
        {"UI_reward_sfx", K::Effect, fx::RewardSfx, 0.75f},
        {"UI_upgrade_sfx", K::Effect, fx::UpgradeSfx, 0.75f},
        {"UI_victory", K::Effect, fx::Victory, 0.8f},
        // Hero.
        {"hero_atk", K::Effect, fx::HeroAttack, 0.7f},
        {"hero_roll", K::Effect, fx::HeroRoll, 0.65f},
        {"hero_dash", K::Effect, fx::HeroDash, 0.75f},
        {"hero_die", K::Effect, fx::HeroDie},
        {"hero_revive", K::Effect, fx::HeroRevive, 0.8f},
        // Monsters hit by each weapon, and dying.
        {"enemy_hurt_punch", K::Effect, fx::HurtPunch},
        {"enemy_hurt_sword", K::Effect, fx::HurtSword},
        {"enemy_hurt_hammer", K::Effect, fx::HurtHammer},
        {"enemy_die", K::Effect, fx::EnemyDie, 0.8f},
        // Named by monster and boss animation events.
        {"monster_swing", K::Effect, fx::MonsterSwing, 0.7f},
        {"monster_shoot", K::Effect, fx::MonsterShoot, 0.75f},
        {"monster_magic", K::Effect, fx::MonsterMagic, 0.7f},
        {"monster_lightning", K::Effect, fx::MonsterLightning},
        {"monster_beam", K::Effect, fx::MonsterBeam, 0.6f},
        {"boss_roar", K::Effect, fx::BossRoar},
        {"boss_slam", K::Effect, fx::BossSlam},
        {"boss_charge", K::Effect, fx::BossCharge, 0.8f},
        {"boss_burrow", K::Effect, fx::BossBurrow, 0.75f},
    };
    // Tempo and bars state the loop length: 8 bars of 4 beats at 90 bpm last 32 * 60 / 90 = 21.33
    // s.
    r.push_back({"bgm_lobby", K::Music, music::Lobby, kMusicPeak, music::kLobbyBpm, music::kLobbyBars});
    r.push_back({"bgm_gameplay1", K::Music, music::Gameplay1, kMusicPeak, music::kGameplay1Bpm, music::kGameplayBars});
    r.push_back({"bgm_gameplay2", K::Music, music::Gameplay2, kMusicPeak, music::kGameplay2Bpm, music::kGameplayBars});
    r.push_back({"bgm_gameplay3", K::Music, music::Gameplay3, kMusicPeak, music::kGameplay3Bpm, music::kGameplayBars});
    return r;
  }();
  return recipes;
}

const SoundRecipe* FindRecipe(const std::string& name) {
  for (const SoundRecipe& r : Catalog())
    if (r.name == name) return &r;
  // Names match exactly, case included; callers must expect null for an unknown one.
  return nullptr;
}

Buffer RenderSound(const SoundRecipe& recipe) {
  Buffer b = recipe.render();
  if (recipe.kind == SoundKind::Music) return b;  // mastered by the song, and must stay continuous
  // Levelling comes first so that the trim threshold is measured against the final loudness. The
  // fade has to follow the trim, which moves the end of the clip.
  Normalize(b, recipe.level);
  TrimTail(b, 0.0005f);
  // Start and end on silence: a clip that starts mid-wave clicks.
  FadeEdges(b, 0.0015, 0.02);
  return b;
}

}  // namespace soundgen
