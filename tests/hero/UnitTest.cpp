/*
 * Runs a spawned hero through damage, death, revival, weapon setup, power-up effects and camera
 * shake. The HeroWorld fixture supplies the hero, its state machine and the counters for revive
 * offers and end screens. Tests place monsters and choose the weapon before SpawnHero where the
 * hero depends on them, then act and advance time with Seconds or Frames, because the results of a
 * death arrive only after its clip.
 */
#include "HeroWorld.h"

#include "game/battle/CameraController.h"
#include "game/core/EventDispatcher.h"

namespace {

class UnitTest : public HeroWorld {
 protected:
  // Read from the hero's own clip table, so waits follow the clip length; call it only after
  // SpawnHero.
  float DieClip() const { return hero->listTimeAnim.at(static_cast<int>(IndexAnimHero::DIE)); }
};

TEST_F(UnitTest, TheFirstStageDealsNoDamage) {
  // With no campaign level completed, even a hit of a million leaves health at its full 1000.
  GameData::userData.levelCampaginComplete = 0;
  AddMonster({0, 0, 0});
  SpawnHero({3, 0, 0});
  hero->Attacked(1e6f);
  EXPECT_FLOAT_EQ(hero->data->hp, 1000.f);
  EXPECT_FALSE(hero->isDead);
}

TEST_F(UnitTest, DamageToExactlyZeroKillsAndOpensTheReviveOfferAfterTheDeathClip) {
  AddMonster({0, 0, 0});
  SpawnHero({3, 0, 0});
  hero->Attacked(999.f);
  EXPECT_FALSE(hero->isDead);
  // The bar gets hit points, not a fraction: 1000 - 999 = 1.
  EXPECT_FLOAT_EQ(hpBar.back(), 1.f) << "the health bar follows";
  hero->Attacked(1.f);
  EXPECT_TRUE(hero->isDead);
  EXPECT_EQ(machine->currentState.get(), machine->deadState.get());
  EXPECT_EQ(hero->animator->currentStateName(), "Die");
  // The checks sit 0.1 s before and 0.05 s after the clip's end, so a very short clip would make
  // the first one meaningless.
  ASSERT_GT(DieClip(), 0.5f);
  Seconds(DieClip() - 0.1f);
  EXPECT_EQ(reviveRequests, 0);
  Seconds(0.15f);
  EXPECT_EQ(reviveRequests, 1);
  EXPECT_TRUE(hero->isCheckingRevive);
  hero->Attacked(50.f);  // ignored while the offer is open (and while dead)
  EXPECT_FLOAT_EQ(hero->data->hp, 0.f);
  // Monsters hunting find no hero while it is dead.
  EXPECT_EQ(controller->FindNearestHeroByRange({3, 0, 0}, 100.f), nullptr);
  // -1 stands for no living hero, so callers can't take it for a real distance.
  EXPECT_FLOAT_EQ(controller->FindDistanceWithHero({0, 0, 0}), -1.f);
}

TEST_F(UnitTest, ReviveGivesFullHealthAndThreeSecondsOfImmunityThenASecondDeathEndsTheBattle) {
  AddMonster({0, 0, 0});
  SpawnHero({3, 0, 0});
  hero->Attacked(5000.f);
  Seconds(DieClip() + 0.1f);
  ASSERT_EQ(reviveRequests, 1);
  hero->Revive();
  EXPECT_FALSE(hero->isDead);
  EXPECT_FLOAT_EQ(hero->data->hp, 1000.f);
  EXPECT_TRUE(hero->objImmortal->activeSelf());
  EXPECT_EQ(controller->FindNearestHeroByRange({3, 0, 0}, 1.f), hero);
  // Immunity lasts 3 s from the revive: at 2.9 s the hit is ignored, and at 3.05 s the shield is
  // gone.
  Seconds(2.9f);
  hero->Attacked(5000.f);
  EXPECT_FLOAT_EQ(hero->data->hp, 1000.f) << "immune";
  Seconds(0.15f);
  EXPECT_FALSE(hero->isImmortal);
  EXPECT_FALSE(hero->objImmortal->activeSelf());
  // Standing in idle since the revive, without a gesture; a swipe moves it again.
  EXPECT_EQ(machine->currentState.get(), machine->idleState.get());
  Swipe(HandAction::HAction::Left);
  EXPECT_TRUE(InMove());
  // Exactly the full 1000 restored by the revive, so this hit also proves that immunity is over.
  hero->Attacked(1000.f);
  EXPECT_TRUE(hero->isDead);
  Seconds(DieClip() + 0.1f);
  EXPECT_EQ(endScreens, 1) << "no second revive: the end screen as a loss";
  EXPECT_EQ(reviveRequests, 1);
}

TEST_F(UnitTest, WeaponModelsGoToTheirAttachmentPoints) {
  struct Case {
    int weapon;
    int gloveL, gloveR, sword, hammer;
  } cases[] = {{0, 1, 1, 0, 0}, {1, 0, 0, 1, 0}, {2, 0, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // SpawnHero works from the fixture's weapon, so it has to be set first.
    weapon = c.weapon;
    SpawnHero({0, 0, 0});
    EXPECT_EQ(hero->transGloveL->transform()->childCount(), c.gloveL);
    EXPECT_EQ(hero->transGloveR->transform()->childCount(), c.gloveR);
    EXPECT_EQ(hero->transSword->transform()->childCount(), c.sword);
    EXPECT_EQ(hero->transHammer->transform()->childCount(), c.hammer);
    if (c.gloveL) {
      EXPECT_EQ(hero->transGloveL->transform()->GetChild(0)->gameObject()->name(), "Glove5");
      EXPECT_EQ(hero->transGloveL->transform()->GetChild(0)->localPosition, glm::vec3(0.f));
    }
    // The clip set of the weapon, with the finisher of that set.
    ASSERT_EQ(hero->listTimeAnim.size(), 11u);
    // Length in seconds of the ATTACK4 clip for weapons 0, 1 and 2; only the hammer's is longer.
    const float finisher[] = {1.0f, 1.0f, 1.2f};
    EXPECT_FLOAT_EQ(hero->listTimeAnim[static_cast<int>(IndexAnimHero::ATTACK4)], finisher[c.weapon]);
    EXPECT_EQ(hero->skinHero->sharedMaterial()->name, "Skin0");
    // The old hero goes, and a frame passes, before the next case spawns its own.
    engine::GameObject::Destroy(hero->gameObject());
    Frames(1);
  }
}

TEST_F(UnitTest, ReachIsWeaponReachPlusTheScaledColliderRadius) {
  // The monster has to exist before the hero spawns, since its 1.5 is part of the reach tested
  // below: 1.4 + 1.5 = 2.9.
  AddMonster({0, 0, 0});
  SpawnHero({5, 0, 0});
  EXPECT_NEAR(hero->rangeAttack, 1.f + 0.4f, 1e-6f);
  EXPECT_NEAR(hero->rangeAttackWithMonter, 1.4f + 1.5f, 1e-6f);
  EXPECT_EQ(hero->gameObject()->tag, "Player");
  EXPECT_EQ(hero->transRig->name(), "Rig") << "the rig is the first child";
}

TEST_F(UnitTest, PowerUpEventsRestartTheirEffect) {
  SpawnHero({0, 0, 0});
  // Effects are indexed by PowerUpID, so the list order must match the enum; the last check shows
  // that entry 0 stays off.
  engine::GameObject* fx = hero->listObjFxPowerup.at(static_cast<int>(PowerUpID::CRIT_RATE)).get();
  ASSERT_FALSE(fx->activeSelf());
  EventDispatcher::Instance()->PostEvent(EventID::GET_POWERUP_CRIT, pad);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_FALSE(hero->listObjFxPowerup.at(0)->activeSelf());
}

TEST_F(UnitTest, HeavySwingsShakeTheCamera) {
  auto* camObj = engine::GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<CameraController>();
  Frames(1);
  AddMonster({0, 0, 0});
  weapon = 2;  // hammer: every swing shakes
  SpawnHero({2, 0, 0});
  Swipe(HandAction::HAction::Click);
  bool shook = false;
  // The shake starts at some point during the swing, so each frame is checked, for 40 at most, and
  // the loop stops at the first sign of it.
  for (int i = 0; i < 40 && !shook; ++i) {
    Frames(1);
    shook = cam->shakeDuration > 0.f;
  }
  EXPECT_TRUE(shook);
  EXPECT_FLOAT_EQ(cam->shakeAmount, 0.05f) << "a light shake";
}

}  // namespace
