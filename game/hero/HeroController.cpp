/*
 * Creates the hero for a battle and answers distance questions about him. InitHero builds the stat
 * block first, then the model, and passes both on to the hero, so HeroController and Hero share
 * one HeroDataInGame. The queries treat a dead hero like an absent one.
 */
#include "game/hero/HeroController.h"

#include <stdexcept>

#include "engine/scene/Prefab.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/Hero.h"

void HeroController::InitHero(const BattleContext& battle) {
  const StaticGameData& sd = GameData::staticData();
  if (sd.dataHeroes.size() < 2) throw std::runtime_error("the hero catalogue needs two entries (stats, model)");
  const int weapon = static_cast<int>(battle.flow->WeaponCurrent());
  const UserData& ud = GameData::userData;
  heroData = std::make_shared<HeroDataInGame>();
  heroData->InitData(sd.dataHeroes[0], sd.dataWeapon.at(weapon), ud.levelAtkDamage, ud.levelAtkSpeed, ud.levelCrit,
                     ud.levelHp, battle.flow->Dvkc());
  glm::vec3 at = battle.flow->PositionSpawn(7);
  engine::GameObject* go = engine::Prefab::Instantiate(sd.dataHeroes[1].model, at, glm::quat(1.f, 0.f, 0.f, 0.f));
  Hero* h = go->GetComponent<Hero>();
  if (!h) {
    // The model is already in the scene, so it is removed before the throw.
    engine::GameObject::Destroy(go);
    throw std::runtime_error("hero model '" + sd.dataHeroes[1].model + "' has no Hero component");
  }
  hero = h;
  h->Init(battle, heroData);
}

float HeroController::FindDistanceWithHero(const glm::vec3& pos) const {
  Hero* h = hero.get();
  // Callers must test for -1 before comparing with a range, as it is smaller than any real
  // distance.
  if (!h || h->isDead) return -1.f;
  return glm::distance(pos, h->transform()->position());
}

Hero* HeroController::FindNearestHeroByRange(const glm::vec3& pos, float distance) const {
  Hero* h = hero.get();
  if (!h || h->isDead) return nullptr;
  return glm::distance(pos, h->transform()->position()) <= distance ? h : nullptr;
}
