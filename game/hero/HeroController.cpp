#include "game/hero/HeroController.h"

#include <stdexcept>

#include "engine/scene/Prefab.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroBattleLinks.h"

void HeroController::ReadFields(const engine::Fields&) {}

void HeroController::InitHero() {
  auto& links = HeroBattleLinks::Get();
  if (links.controller) _gameController = links.controller();
  const StaticGameData& sd = GameData::staticData();
  if (sd.dataHeroes.size() < 2) throw std::runtime_error("the hero catalogue needs two entries (stats, model)");
  const int weapon = links.weaponCurrent ? links.weaponCurrent() : 0;
  const UserData& ud = GameData::userData;
  heroData = std::make_shared<HeroDataInGame>();
  heroData->InitData(sd.dataHeroes[0], sd.dataWeapon.at(weapon), ud.levelAtkDamage, ud.levelAtkSpeed, ud.levelCrit,
                     ud.levelHp, links.dvkc ? links.dvkc() : 1.f);
  glm::vec3 at = links.positionSpawn ? links.positionSpawn(7) : glm::vec3(0.f);
  engine::GameObject* go = engine::Prefab::Instantiate(sd.dataHeroes[1].model, at, glm::quat(1.f, 0.f, 0.f, 0.f));
  Hero* h = go->GetComponent<Hero>();
  if (!h) {
    engine::GameObject::Destroy(go);
    throw std::runtime_error("hero model '" + sd.dataHeroes[1].model + "' has no Hero component");
  }
  hero = h;
  h->Init(_gameController.get(), heroData);
}

float HeroController::FindDistanceWithHero(const glm::vec3& pos) const {
  Hero* h = hero.get();
  if (!h || h->isDead) return -1.f;
  return glm::distance(pos, h->transform()->position());
}

Hero* HeroController::FindNearestHeroByRange(const glm::vec3& pos, float distance) const {
  Hero* h = hero.get();
  if (!h || h->isDead) return nullptr;
  return glm::distance(pos, h->transform()->position()) <= distance ? h : nullptr;
}
