// The hero's links to the game's own managers.
#include "game/battle/BattleLinks.h"
#include "game/battle/GamePlayController.h"
#include "game/battle/MonsterController.h"
#include "game/core/GameData.h"
#include "game/hero/HeroBattleLinks.h"
#include "game/monsters/MonsterBase.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UITextDamage.h"

namespace {
GamePlayController* Battle() { return GamePlayController::Instance(); }
// Null while there is no HomeManager, so the health bar links below then do nothing.
UIHPBar* HeroBar() {
  HomeManager* home = HomeManager::Instance.get();
  return home ? home->uiHeroHPBar : nullptr;
}
bool Showing(const engine::GameObject* o) { return o && o->activeSelf(); }
}  // namespace

// Each link looks its manager up when it is called, not when it is built, so one set of links
// serves across battles. Without a battle controller the links fall back to neutral answers: scale
// 1, weapon 0, the origin as spawn point, and a battle that has not ended.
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
    // The false marks a loss; without a goldBonusStage link the gold is 0.
    if (bl.openEndgame) bl.openEndgame(false, bl.goldBonusStage ? bl.goldBonusStage() : 0);
  };
  l.findNearestMonster = [](glm::vec3 pos) -> MonsterBase* {
    GamePlayController* b = Battle();
    // Either the battle or its monster controller may be absent; both cases answer null, the same
    // as finding no monster.
    MonsterController* m = b ? b->_monsterController.get() : nullptr;
    return m ? m->FindNearestMonster(pos) : nullptr;
  };
  // Drops nothing unless the tutorial is on and its objTutAll object is showing.
  l.tutorialDrops = [](PlayerDirection d) {
    if (!GameData::Instance()->isTutorial) return false;
    HomeManager* home = HomeManager::Instance.get();
    if (!home || !Showing(home->objTutAll)) return false;
    // Each hint accepts only the gesture it teaches.
    if (d == PlayerDirection::DASH) return Showing(home->objTutMove);
    return Showing(home->objTutAttack);
  };
  // Gives up quietly when no text widget is to be had. The target itself is not tested, so callers
  // must pass a real one.
  l.showDamage = [](MonsterBase* target, float damage, bool crit) {
    GamePlayController* b = Battle();
    engine::GameObject* widget = b ? b->GetTextDamage() : nullptr;
    UITextDamage* text = widget ? widget->GetComponent<UITextDamage>() : nullptr;
    if (!text) return;
    // Starts from the target's health bar, or from the target's own position if it has none, and
    // then goes one unit down.
    glm::vec3 at = target->uiHPBar ? target->uiHPBar->transform()->position() : target->transform()->position();
    at.y -= 1.f;
    if (crit) text->ShowDamageCrit(damage, at);
    else text->ShowDamageNormal(damage, at);
  };
  l.hpBarSetMax = [](float v) {
    if (UIHPBar* bar = HeroBar()) bar->SetHpMax(v);
  };
  l.hpBarUpdate = [](float v) {
    if (UIHPBar* bar = HeroBar()) bar->UpdateHpBar(v);
  };
  l.hpBarShow = [] {
    if (UIHPBar* bar = HeroBar()) bar->Show();
  };
  l.enablePadSwipe = [] { return RemoteConfig::CONFIG.enablePadSwipe; };
  return l;
}
