#pragma once
// The battle controller's hero manager: creates the hero for each battle and answers the
// monsters' questions about where it is.
#include <memory>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleContext.h"
#include "game/hero/HeroDataInGame.h"

class Hero;

class HeroController : public engine::Component {
 public:
  engine::Ref<Hero> hero;
  std::shared_ptr<HeroDataInGame> heroData;
  glm::vec3 posDefault{0.f};

  // Builds the stat block and the hero model at the battle's spawn point 7 and hands the hero
  // the battle; throws on missing data.
  void InitHero(const BattleContext& battle);
  // -1 while the hero is dead (or absent), else the distance to it.
  float FindDistanceWithHero(const glm::vec3& pos) const;
  // The living hero within `distance` of `pos`, else null.
  Hero* FindNearestHeroByRange(const glm::vec3& pos, float distance) const;
  void HeroActionDone() {}
};
