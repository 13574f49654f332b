/*
 * Checks the battle numbers HeroDataInGame derives from a hero, a weapon and four track levels.
 * The tests build their data through Make, so weapon changes have to come before that call, then
 * read the resulting fields or put power-ups on top. Expected figures are worked out by hand from
 * the values in MakeHero, so changing one of those shifts results in several tests.
 */
#include <gtest/gtest.h>

#include "engine/io/Random.h"
#include "game/core/BattleConfig.h"
#include "game/hero/HeroDataInGame.h"

namespace {

// A cap of 0 leaves attack and crit damage growing without limit, while attack speed stops at
// level 5 and health at level 10.
HeroData MakeHero() {
  HeroData h;
  h.baseAtk = 100, h.growthAtk = 10, h.maxLevelNolimitAtk = 0;
  h.baseAtkSpeed = 100, h.growthAtkSpeed = 20, h.maxLevelNolimitAtkSpeed = 5;
  h.baseCritX = 50, h.growthCritX = 5, h.maxLevelNolimitCritX = 0;
  h.baseHp = 1000, h.growthHp = 100, h.maxLevelNolimitHp = 10;
  h.baseStats.attackPerSecond = 0.5f;
  h.baseStats.attackRange = 1.2f;
  h.baseStats.critRate = 5.f;
  h.baseStats.huntRange = 7.f;
  h.timeMoveRoll = 0.4f, h.timeMoveDash = 0.35f, h.verticalRange = 2.f, h.dashRange = 3.f;
  return h;
}

struct StatsTest : ::testing::Test {
  HeroData hero = MakeHero();
  WeaponData weapon;
  // Levels go in the order attack, attack speed, crit damage, health; dvkc multiplies the
  // distances.
  HeroDataInGame Make(int la = 1, int ls = 1, int lc = 1, int lh = 1, float dvkc = 1.f) {
    HeroDataInGame d;
    d.InitData(hero, weapon, la, ls, lc, lh, dvkc);
    return d;
  }
};

TEST_F(StatsTest, LevelOneWithoutModifiersGivesTheBaseValues) {
  weapon.rangeAttack = 1.5f;
  HeroDataInGame d = Make(1, 1, 1, 1, 2.f);
  EXPECT_FLOAT_EQ(d.atk, 100.f);
  EXPECT_FLOAT_EQ(d.atkSpeed, 100.f);
  EXPECT_FLOAT_EQ(d.atkDelay, 0.5f);
  EXPECT_FLOAT_EQ(d.critRate, 5.f);
  EXPECT_FLOAT_EQ(d.critMulti, 50.f);
  EXPECT_FLOAT_EQ(d.hpMax, 1000.f);
  EXPECT_FLOAT_EQ(d.hp, 1000.f);
  // The reach is the weapon's 1.5, not the hero's attackRange of 1.2, and a dvkc of 2 leaves it
  // unscaled.
  EXPECT_FLOAT_EQ(d.rangeAttack, 1.5f);
  // Distances take the arena unit, durations do not.
  EXPECT_FLOAT_EQ(d.dashRange, 6.f);
  EXPECT_FLOAT_EQ(d.verticalRange, 4.f);
  EXPECT_FLOAT_EQ(d.huntRange, 14.f);
  EXPECT_FLOAT_EQ(d.timeRoll, 0.4f);
  EXPECT_FLOAT_EQ(d.timeDash, 0.35f);
}

TEST_F(StatsTest, TrackValuesGrowLinearlyAndFreezeAtAPositiveCap) {
  struct Case {
    float base, growth;
    int cap, level;
    float want;
  } cases[] = {
      {100, 10, 0, 1, 100},    // level 1 is the base
      {100, 10, 0, 50, 590},   // no cap: unbounded
      {100, 10, -3, 50, 590},  // a negative cap is no cap
      {100, 10, 5, 4, 130},    // below the cap
      {100, 10, 5, 5, 140},    // at the cap
      {100, 10, 5, 9, 140},    // above: the cap's value
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(HeroDataInGame::TrackValue(c.base, c.growth, c.cap, c.level), c.want)
        << "cap " << c.cap << " level " << c.level;
  // Attack is 100 + 2 x 10, speed counts as level 5 (100 + 4 x 20) and health as level 10 (1000 +
  // 9 x 100).
  HeroDataInGame d = Make(3, 9, 1, 12);
  EXPECT_FLOAT_EQ(d.atk, 120.f);
  EXPECT_FLOAT_EQ(d.atkSpeed, 180.f);  // capped at level 5
  EXPECT_FLOAT_EQ(d.hpMax, 1900.f);    // capped at level 10
}

TEST_F(StatsTest, FirstModifierOfATypeWinsAndUnreadTypesChangeNothing) {
  // The second ATTACK_PERCENT is dropped, not added: 100 x 1.2 = 120. FIRE_RATE adds seconds to
  // the delay (0.5 + 0.25) and the crit types add points (5 + 10, 50 + 25). The last two values
  // are large enough that reading either would show at once.
  weapon.modifiers = {{StatsModifierType::ATTACK_PERCENT, 20},
                      {StatsModifierType::ATTACK_PERCENT, 90},
                      {StatsModifierType::FIRE_RATE, 0.25f},
                      {StatsModifierType::CRIT_RATE, 10},
                      {StatsModifierType::CRIT_DAMAGE, 25},
                      {StatsModifierType::DASH_RANGE, 500},
                      {StatsModifierType::ATK_SPEED, 500}};
  HeroDataInGame d = Make();
  EXPECT_FLOAT_EQ(d.atk, 120.f);
  EXPECT_FLOAT_EQ(d.atkDelay, 0.75f);
  EXPECT_FLOAT_EQ(d.critRate, 15.f);
  EXPECT_FLOAT_EQ(d.critMulti, 75.f);
  EXPECT_FLOAT_EQ(d.dashRange, 3.f);
  EXPECT_FLOAT_EQ(d.atkSpeed, 100.f);
}

TEST_F(StatsTest, PowerUpsAddUpWithoutCompoundingAndAttackSpeedStopsAt400) {
  weapon.modifiers = {{StatsModifierType::ATTACK_PERCENT, 20}};
  HeroDataInGame d = Make();
  d.AddPowerUp({PowerUpID::ATK_RATE, 10});
  d.AddPowerUp({PowerUpID::ATK_RATE, 10});
  EXPECT_FLOAT_EQ(d.atk, 140.f);  // 100 x (1 + 0.2 + 0.1 + 0.1)
  d.AddPowerUp({PowerUpID::CRIT_RATE, 7});
  EXPECT_FLOAT_EQ(d.critRate, 12.f);
  d.AddPowerUp({PowerUpID::DASH_RANGER_RATE, 50});
  EXPECT_FLOAT_EQ(d.dashRange, 4.5f);
  for (int i = 0; i < 3; ++i) d.AddPowerUp({PowerUpID::ATK_SPEED, 100});
  EXPECT_FLOAT_EQ(d.atkSpeed, 400.f);
  // The delay shrinks as speed grows: 0.5 x 100 / 400.
  EXPECT_FLOAT_EQ(d.atkDelay, 0.125f);
  d.AddPowerUp({PowerUpID::ATK_SPEED, 100});
  EXPECT_FLOAT_EQ(d.atkSpeed, BattleConfig::atkSpeedMax);
  EXPECT_FLOAT_EQ(d.atkDelay, 0.125f) << "the delay uses the capped speed";
  d.AddPowerUp({static_cast<PowerUpID>(42), 1000});  // unknown: nothing
  EXPECT_FLOAT_EQ(d.atk, 140.f);
}

TEST_F(StatsTest, HealsUseLevelHitPointsAndMayExceedTheMaximum) {
  HeroDataInGame d = Make(1, 1, 1, 2);  // HP(2) = 1100
  d.hp = 600.f;
  // 10 % of 1100 raises both hpMax and hp by 110, so 500 points are missing before and after.
  d.AddPowerUp({PowerUpID::HP_MAX, 10});
  EXPECT_FLOAT_EQ(d.hpMax, 1210.f);
  EXPECT_FLOAT_EQ(d.hp, 710.f) << "the missing health stays the same";
  d.hp = d.hpMax;
  // The heal is half of the level value 1100, not of the raised 1210, so it adds 550 and not 605.
  d.AddPowerUp({PowerUpID::HP, 50});
  EXPECT_FLOAT_EQ(d.hp, 1210.f + 550.f) << "no cap at hpMax";
  d.Revive();
  EXPECT_FLOAT_EQ(d.hp, d.hpMax);
  d.LoadStats();
  EXPECT_FLOAT_EQ(d.hp, d.hpMax) << "recomputing never touches hp";
}

TEST_F(StatsTest, CriticalChanceAtTheEdgesAndInBetween) {
  HeroDataInGame d = Make();
  // A fixed seed makes the rolls repeatable from run to run.
  engine::Random::InitState(7);
  auto crits = [&](float rate) {
    d.critRate = rate;
    int n = 0;
    for (int i = 0; i < 2000; ++i) n += d.IsCritDamage();
    return n;
  };
  EXPECT_EQ(crits(0.f), 0);
  EXPECT_EQ(crits(-5.f), 0);
  EXPECT_EQ(crits(100.f), 2000);
  EXPECT_EQ(crits(150.f), 2000);
  // At 13 % about 260 of the 2000 rolls should be critical, so the bounds leave room on both
  // sides.
  int some = crits(12.5f);  // rounds up: 13 %
  EXPECT_GT(some, 200);
  EXPECT_LT(some, 330);
  EXPECT_FLOAT_EQ(d.GetCritDamage(), 150.f);
  EXPECT_FLOAT_EQ(d.GetDamage(), 100.f);
}

}  // namespace
