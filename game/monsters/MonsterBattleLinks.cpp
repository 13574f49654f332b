/*
 * Builds the default table of callbacks through which monsters reach the battle, and keeps the one
 * shared copy of it. Get hands that copy out by reference, so a caller can replace single entries
 * in place; Restore assigns a fresh default table over it, which drops all replacements at once.
 */
#include "game/monsters/MonsterBattleLinks.h"

#include "engine/scene/Engine.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/core/UserData.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"

namespace {
MonsterBattleLinks& Current() {
  static MonsterBattleLinks links = MonsterBattleLinks::Game();
  return links;
}
int monsterSerial = 0;
}  // namespace

MonsterBattleLinks& MonsterBattleLinks::Get() { return Current(); }
void MonsterBattleLinks::Restore() { Current() = Game(); }

MonsterBattleLinks MonsterBattleLinks::Game() {
  MonsterBattleLinks l;
  // Without a controller the ids come from monsterSerial, which gives 1 first and is not reset by
  // Restore.
  l.nextBattleMonsterId = [](GamePlayController* c) { return c ? ++c->battleMonsterId : ++monsterSerial; };
  // The battle's hero manager answers; a scene without one (a bare test world) has its one
  // hero looked up directly.
  l.hero = [](GamePlayController*) -> Hero* {
    auto& eng = engine::Engine::Instance();
    if (auto* hc = eng.FindObjectOfType<HeroController>(); hc && hc->hero) return hc->hero.get();
    return eng.FindObjectOfType<Hero>();
  };
  l.findNearestHeroByRange = [](GamePlayController*, glm::vec3 pos, float range) -> Hero* {
    auto& eng = engine::Engine::Instance();
    if (auto* hc = eng.FindObjectOfType<HeroController>(); hc && hc->hero) return hc->FindNearestHeroByRange(pos, range);
    Hero* h = eng.FindObjectOfType<Hero>();
    // The range limit is inclusive and the distance counts height too. A dead hero gives null
    // here, while the hero entry above still returns it.
    if (!h || h->isDead || glm::distance(pos, h->transform()->position()) > range) return nullptr;
    return h;
  };
  l.weaponCurrent = [](GamePlayController* c) { return c ? c->weaponCurrent : WeaponEnum::GLOVES; };
  l.goldBonusStage = [] { return GameData::GetGoldBonusStage(); };
  l.goldChange = [](double amount) { GameData::userData.SetGoldChange(amount); };
  return l;
}
