/*
 * Tests what taps do once the hero is near a monster: combo order, swing length, queued taps, a
 * target that dies or changes, refused and critical blows, and leaving by a swipe. Gestures enter
 * through the fixture's Swipe and time passes only when a test ticks frames. Results are read from
 * the fake monster's log of blows, the damage numbers sent to the HUD and the state machine's
 * current state. Monsters are added before the hero, because spawning the hero is what picks the
 * first target.
 */
#include "HeroWorld.h"

namespace {

class CombatTest : public HeroWorld {
 protected:
  // Swing starts, as the animator's state entries seen frame by frame.
  struct Swing {
    std::string state;
    int frame;
  };
  // Ticks frames for the given time and notes the frame in which each attack state first shows. A
  // swing the animator already shows at the call is not reported, so call this straight after the
  // taps, before ticking any frame.
  std::vector<Swing> Watch(float seconds) {
    std::vector<Swing> out;
    std::string last = hero->animator->currentStateName();
    float t0 = hero->animator->stateTime();
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      Frames(1);
      const std::string& s = hero->animator->currentStateName();
      float t = hero->animator->stateTime();
      // A new entry: another state, or the same one restarted.
      if (s.rfind("Attack", 0) == 0 && (s != last || t < t0)) out.push_back({s, engine::Time::frameCount});
      last = s;
      t0 = t;
    }
    return out;
  }
};

TEST_F(CombatTest, FiveTapsGiveTheFourStepComboThenTheFirstAgain) {
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({2, 0, 0});
  // No frame runs between the taps, so the first starts a swing and the other four wait as
  // requests.
  for (int i = 0; i < 5; ++i) Swipe(HandAction::HAction::Click);
  ASSERT_TRUE(InAttack());
  // Three swings of 0.5 s, a finisher of 1.5 s and one more of 0.5 s take 3.5 s, so four seconds
  // cover all five.
  std::vector<Swing> swings = Watch(4.f);
  std::vector<std::string> names;
  for (auto& s : swings) names.push_back(s.state);
  EXPECT_EQ(names, (std::vector<std::string>{"Attack1", "Attack2", "Attack3", "Attack4", "Attack1"}));
  ASSERT_EQ(m->blows.size(), 5u);
  std::vector<bool> finishing;
  for (auto& b : m->blows) finishing.push_back(b.finishing);
  EXPECT_EQ(finishing, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_TRUE(InIdle()) << "no pending swing left";
  EXPECT_EQ(numbers.size(), 5u);
}

TEST_F(CombatTest, EachSwingLastsTheAttackDelayAndTheFinisherThreeTimesThat) {
  AddMonster({0, 0, 0});
  SpawnHero({2, 0, 0});
  const float delay = hero->data->atkDelay;
  ASSERT_FLOAT_EQ(delay, 0.5f);
  // Six taps give five measurable swings: the sixth is there only to mark where the fifth ends.
  for (int i = 0; i < 6; ++i) Swipe(HandAction::HAction::Click);
  std::vector<Swing> swings = Watch(5.f);
  ASSERT_EQ(swings.size(), 6u);
  // Swing k lasts from its start to the next one's start (each starts on the previous
  // one's end event).
  std::vector<float> lasted;
  for (size_t k = 0; k + 1 < swings.size(); ++k) lasted.push_back((swings[k + 1].frame - swings[k].frame) * kDt);
  // Starts are seen only at whole frames, so a length may be off by a frame at either end.
  EXPECT_NEAR(lasted[0], delay, 2 * kDt);
  EXPECT_NEAR(lasted[1], delay, 2 * kDt);
  EXPECT_NEAR(lasted[2], delay, 2 * kDt);
  EXPECT_NEAR(lasted[3], 3 * delay, 2 * kDt) << "the finisher";
  EXPECT_NEAR(lasted[4], delay, 2 * kDt);
}

TEST_F(CombatTest, ATapDuringASwingIsPlayedAfterIt) {
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({2, 0, 0});
  Swipe(HandAction::HAction::Click);
  Seconds(0.1f);
  Swipe(HandAction::HAction::Click);
  // The first tap is already being played, so only the second is counted as waiting.
  EXPECT_EQ(machine->attackState->numberRequestAttack, 1);
  Seconds(1.2f);
  EXPECT_EQ(m->blows.size(), 2u);
  EXPECT_TRUE(InIdle());
}

TEST_F(CombatTest, KillingTheTargetEndsTheComboAndRetargetsAfterAShortPause) {
  auto* a = AddMonster({0, 0, 0}, 150.f);  // two blows of 100
  auto* b = AddMonster({0, 0, 6});
  SpawnHero({2, 0, 0});
  ASSERT_EQ(hero->monsterTarget.get(), a);
  for (int i = 0; i < 5; ++i) Swipe(HandAction::HAction::Click);
  // Health goes 150, 50, -50, so the second blow kills while three of the five taps are still
  // unused.
  ASSERT_TRUE(RunUntil([&] { return !a->isLive; }, 2.f));
  EXPECT_TRUE(InIdle()) << "pending swings are dropped at once";
  EXPECT_EQ(hero->monsterTarget.get(), nullptr);
  Seconds(0.1f);
  EXPECT_EQ(hero->monsterTarget.get(), nullptr);
  // Together the two waits run 6 + 5 = 11 frames, so the new target has to be picked between 0.1 s
  // and about 0.18 s after the kill.
  Seconds(0.07f);
  EXPECT_EQ(hero->monsterTarget.get(), b);
  Seconds(2.f);
  EXPECT_EQ(a->blows.size(), 2u);
  // Taps meant for the dead monster are not carried over to the next one.
  EXPECT_TRUE(b->blows.empty());
}

TEST_F(CombatTest, ATargetSwitchGoesIdleAtTheSwingBoundary) {
  auto* a = AddMonster({0, 0, 0});
  auto* b = AddMonster({0, 0, 9});
  SpawnHero({2, 0, 0});
  for (int i = 0; i < 4; ++i) Swipe(HandAction::HAction::Click);
  Seconds(0.3f);  // the first blow has landed
  ASSERT_EQ(a->blows.size(), 1u);
  // This is 1.5 from the hero's spawn point, against 2 for the first monster, so the search now
  // prefers it.
  b->transform()->SetPosition({2, 0, 1.5f});
  hero->FindMonsterTarget();  // another monster is now the nearest
  ASSERT_EQ(hero->monsterTarget.get(), b);
  EXPECT_TRUE(InAttack()) << "the running swing is not cut";
  // Brings the time since the first tap to 0.55 s, just past the end of the 0.5 s swing.
  Seconds(0.25f);
  EXPECT_TRUE(InIdle());
  Seconds(1.f);
  EXPECT_EQ(a->blows.size(), 1u);
  EXPECT_TRUE(b->blows.empty());
  EXPECT_EQ(a->hidden, 1) << "the marker leaves the old target";
  EXPECT_GE(b->shown, 1) << "and goes to the new one";
}

TEST_F(CombatTest, ARefusedHitShowsNothingAndOutOfReachBlowsGoIdle) {
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({2, 0, 0});
  m->refuse = true;
  Swipe(HandAction::HAction::Click);
  Seconds(0.6f);
  // The fake logs no refused blow anyway, so the empty number list is the real check: the hero
  // shows damage only when Attacked returns true.
  EXPECT_TRUE(numbers.empty());
  EXPECT_TRUE(m->blows.empty());
  m->refuse = false;
  Swipe(HandAction::HAction::Click);
  Seconds(0.1f);
  m->transform()->SetPosition({0, 0, -20});  // gone far away before the blow
  // This is 0.3 s into a 0.5 s swing, so the hero gives up when the blow finds nothing in reach,
  // not when the swing ends.
  Seconds(0.2f);
  EXPECT_TRUE(InIdle());
  EXPECT_TRUE(m->blows.empty());
}

TEST_F(CombatTest, CriticalRateOfHundredShowsOnlyCriticalNumbersAndZeroNone) {
  AddMonster({0, 0, 0});
  SpawnHero({2, 0, 0});
  hero->data->critRate = 100.f;
  for (int i = 0; i < 3; ++i) Swipe(HandAction::HAction::Click);
  Seconds(2.f);
  ASSERT_EQ(numbers.size(), 3u);
  for (auto& n : numbers) {
    EXPECT_TRUE(n.crit);
    // Base attack 100 with a critical bonus of 50 percent gives 150.
    EXPECT_FLOAT_EQ(n.damage, 150.f);
  }
  numbers.clear();
  hero->data->critRate = 0.f;
  for (int i = 0; i < 3; ++i) Swipe(HandAction::HAction::Click);
  Seconds(2.f);
  // Stops here if no blow landed, since the loop below would pass on an empty list.
  ASSERT_EQ(numbers.size(), 3u);
  for (auto& n : numbers) EXPECT_FALSE(n.crit);
}

TEST_F(CombatTest, ASwipeDuringAnAttackLeavesAtOnce) {
  auto* m = AddMonster({0, 0, 0});
  SpawnHero({2.95f, 0, 0});
  for (int i = 0; i < 4; ++i) Swipe(HandAction::HAction::Click);
  Seconds(0.1f);
  Swipe(HandAction::HAction::Down);
  // The change of state happens inside the swipe call itself; no frame has run since.
  EXPECT_TRUE(InMove());
  // Long enough for several 0.5 s swings, so this also shows that the waiting taps were dropped.
  Seconds(2.f);
  EXPECT_TRUE(m->blows.empty()) << "the running swing's blow does not land after leaving";
}

}  // namespace
