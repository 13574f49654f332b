// The hero's links to the game's own managers.
#include "game/battle/BattleLinks.h"
#include "game/battle/GamePlayController.h"
#include "game/battle/MonsterController.h"
#include "game/hero/HeroBattleLinks.h"

namespace {
GamePlayController* Battle() { return GamePlayController::Instance(); }
}  // namespace

HeroBattleLinks HeroBattleLinks::Game() {
  HeroBattleLinks l;
  l.controller = [] { return engine::Ref<GamePlayController>(Battle()); };
  l.dvkc = [] {
    GamePlayController* b = Battle();
    return b ? b->dvkc : 1.f;
  };
  l.weaponCurrent = [] {
    GamePlayController* b = Battle();
    return b ? static_cast<int>(b->weaponCurrent) : 0;
  };
  l.positionSpawn = [](int i) {
    GamePlayController* b = Battle();
    return b ? b->GetPositionSpawn(i) : glm::vec3(0.f);
  };
  l.isEndgame = [] {
    GamePlayController* b = Battle();
    return b && b->isEndgame;
  };
  l.doneTutIndex = [](int i) {
    if (GamePlayController* b = Battle()) b->DoneTutIndex(i);
  };
  l.doneTutStartGame = [] {
    if (GamePlayController* b = Battle()) b->DoneTutStartGame();
  };
  l.requestRevive = [] {
    if (GamePlayController* b = Battle()) b->RequestRevive();
  };
  l.openEndgameLoss = [] {
    BattleLinks& bl = BattleLinks::Get();
    if (bl.openEndgame) bl.openEndgame(false, bl.goldBonusStage ? bl.goldBonusStage() : 0);
  };
  l.findNearestMonster = [](glm::vec3 pos) -> MonsterBase* {
    GamePlayController* b = Battle();
    MonsterController* m = b ? b->_monsterController.get() : nullptr;
    return m ? m->FindNearestMonster(pos) : nullptr;
  };
  l.enablePadSwipe = [] { return true; };
  return l;
}
