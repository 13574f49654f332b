// The battle's end against what is still in flight: blows and shots after the win, a
// power-up offer whose one-second lead-in runs into the win or into the hero's fall.
#include "FlowWorld.h"
#include "engine/scene/Prefab.h"
#include "game/monsters/MonsterController.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterBullet.h"
#include "game/ui/UIEndgame.h"

namespace {
std::vector<MonsterBase*> Living() {
  std::vector<MonsterBase*> out;
  for (auto* m : engine::Engine::Instance().FindObjectsOfType<MonsterBase>())
    if (m->isLive) out.push_back(m);
  return out;
}
GamePlayController* Battle() { return GamePlayController::instance.get(); }
bool LastTurn() {
  GamePlayController* b = Battle();
  return b && b->_stage && b->turnCount + 1 >= static_cast<int>(b->_stage->turns.size());
}
// A monster's shot placed on the arena, flying at the hero from `distance` away.
engine::GameObject* Shot(const glm::vec3& heroPos, float distance, float speed, float damage) {
  glm::vec3 from = heroPos + glm::vec3(distance, 0.f, 0.f);
  auto* go = engine::Prefab::Instantiate("Monsters/Projectiles/BatBullet", from, glm::quat(1, 0, 0, 0));
  auto* b = go->GetComponent<MonsterBullet>();
  b->speed = speed;
  b->direction = glm::vec3(distance > 0.f ? -1.f : 1.f, 0.f, 0.f);
  go->GetComponent<BoxTriggerMonsterAttack>()->damage = damage;
  go->SetActive(true);
  return go;
}
glm::vec2 PadPoint() { return {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.3f}; }
// The hero strikes on the player's taps; the monsters go down at the first blow, but for
// one of the last turn, which stands until `finish`.
MonsterBase* ClearAllButOne(FlowWorld& w) {
  MonsterBase* survivor = nullptr;
  w.RunUntil(
      [&] {
        auto alive = Living();
        // The survivor is the one farthest from the hero, so the hero's nearest target falls.
        if (LastTurn()) {
          glm::vec3 h = FlowWorld::TheHero()->transform()->position();
          float far = -1.f;
          for (auto* m : alive)
            if (float d = glm::distance(m->transform()->position(), h); d > far) far = d, survivor = m;
        }
        for (auto* m : alive) m->hp = m == survivor ? 1e9f : std::min(m->hp, 1.f);
        if (LastTurn() && alive.size() == 1 && alive.front() == survivor) return true;
        w.Tap(PadPoint());
        w.Frames(6);
        return false;
      },
      90.0);
  return survivor;
}
// Taps until the win.
bool Finish(FlowWorld& w, MonsterBase* last, double seconds) {
  last->hp = 1.f;
  return w.RunUntil(
      [] {
        if (Battle()->isEndgame) return true;
        FlowWorld::Tap(PadPoint());
        return Battle()->isEndgame;
      },
      seconds);
}
}  // namespace

TEST_F(FlowWorld, AfterTheWinNoBlowOrShotReachesTheHero) {
  BootGame(1);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  RemoteConfig::CONFIG.enableInGameInter = false;
  Hero* hero = TheHero();
  hero->data->hp = 1e6f;  // survives the fight; the shots below are lethal
  MonsterBase* last = ClearAllButOne(*this);
  ASSERT_TRUE(last && LastTurn());
  ASSERT_EQ(Living().size(), 1u);
  // A shot in flight at the moment of the win, and the hero's last blow.
  engine::Ref<engine::GameObject> inFlight = Shot(hero->transform()->position(), 14.f, 2.f, 1e7f);
  Frames(2);
  ASSERT_TRUE(inFlight->activeSelf());
  ASSERT_TRUE(Finish(*this, last, 2.0)) << "no win";
  EXPECT_FALSE(inFlight->activeSelf()) << "a shot outlived the win";
  // A lethal shot point-blank after the win.
  engine::Ref<engine::GameObject> late = Shot(hero->transform()->position(), 0.3f, 0.f, 1e7f);
  const float hp = hero->data->hp;
  ASSERT_TRUE(RunUntil([] { return Screen("ui_endgame") != nullptr; }, 4.0));
  Seconds(2.f);
  EXPECT_FLOAT_EQ(hero->data->hp, hp) << "the hero was hurt after the win";
  EXPECT_FALSE(hero->isDead);
  EXPECT_EQ(Screen("ui_revive"), nullptr) << "the revive offer opened over the win";
  auto* end = Screen("ui_endgame")->GetComponent<UIEndgame>();
  EXPECT_EQ(end->txtWin->text, "VICTORY!");
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 2);
}

TEST_F(FlowWorld, APowerUpOfferCountingDownIntoTheWinNeverOpens) {
  BootGame(2);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.enableInGameInter = false;
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  TheHero()->data->hp = 1e6f;
  MonsterBase* last = ClearAllButOne(*this);
  ASSERT_EQ(Living().size(), 1u);
  // The offer's lead-in starts (its check runs at a monster's death), then the last blow.
  RemoteConfig::CONFIG.maxTimeShowBonus = 0.f;
  Battle()->CheckShowBonusPowerUp();
  ASSERT_TRUE(Battle()->bonusShowing);
  ASSERT_TRUE(Finish(*this, last, 0.9)) << "no win inside the lead-in";
  ASSERT_TRUE(RunUntil([] { return Screen("ui_endgame") != nullptr; }, 4.0)) << "the end screen waited";
  EXPECT_EQ(Screen("ui_powerup"), nullptr) << "the offer opened after the win";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(FlowWorld, APowerUpOfferCountingDownOverAFallenHeroGivesWayToTheReviveOffer) {
  BootGame(2);
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  RemoteConfig::CONFIG.enableInGameInter = false;
  RemoteConfig::CONFIG.maxTimeShowBonus = 0.f;
  Hero* hero = TheHero();
  Battle()->CheckShowBonusPowerUp();
  ASSERT_TRUE(Battle()->bonusShowing);
  Seconds(0.3f);
  hero->Attacked(hero->data->hp + 1.f);  // a lethal blow inside the lead-in
  ASSERT_TRUE(hero->isDead);
  Seconds(1.f);
  EXPECT_EQ(Screen("ui_powerup"), nullptr) << "the offer opened over the fallen hero";
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
  EXPECT_TRUE(RunUntil([] { return Screen("ui_revive") != nullptr; }, 5.0)) << "the revive offer waited";
  EXPECT_FALSE(Battle()->bonusShowing) << "the dropped offer is re-armed";
}

TEST_F(FlowWorld, WinningTheFirstBattleByTapsAloneEndsTheTutorial) {
  BootGame();
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  auto gestures = WatchPad();
  ASSERT_TRUE(RunUntil(
      [] {
        if (Screen("ui_endgame")) return true;
        Tap(PadPoint());
        Frames(6);
        return false;
      },
      240.0))
      << "the first battle was not won by tapping";
  EXPECT_EQ(gestures->Count(HandAction::HAction::Click), static_cast<int>(gestures->seen.size())) << "not taps alone";
  Seconds(0.6f);
  Tap(Centre(Widget(Screen("ui_endgame"), "btNo")));
  // The end screen reloads the game scene: the second battle.
  ASSERT_TRUE(RunUntil([] { return !Screen("ui_endgame"); }, 5.0));
  StartBattle();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 1);
  EXPECT_FALSE(GameData::Instance()->isTutorial);
  EXPECT_FALSE(Shown(HomeWidget("objTutAttack")));
  EXPECT_FALSE(Shown(HomeWidget("objTutMove")));
  // ... and its power-up offers come.
  RemoteConfig::CONFIG.maxTimeShowBonus = 0.5f;
  RemoteConfig::CONFIG.enableInGameInter = false;
  TheHero()->data->hp = 1e6f;
  EXPECT_TRUE(RunUntil(
      [] {
        if (Screen("ui_powerup")) return true;
        Tap(PadPoint());
        Frames(6);
        return false;
      },
      60.0))
      << "no power-up offer in the second battle";
}
