/*
 * Checks how StaticGameData loads the catalogues and what its formulas compute. The loader tests
 * work on a private copy of the shipped files, which they change or delete before loading, or
 * between two loads. The formula tests read no files: they fill records in code and compare
 * prices, rewards, hero values and enemy hit points with numbers worked out by hand. Levels and
 * stages count from 1 and enemy turns from 0. Prices rise with a power of the levels gained, while
 * hero values and enemy hit points grow linearly with the level or stage.
 */
#include <cmath>

#include "DataFixture.h"
#include "game/core/StaticGameData.h"

using engine::Json;

// Loading from the resource folders: order, ties, once only, the JSON form.
struct LoaderTest : CatalogueCopy {};

TEST_F(LoaderTest, LoadsEveryCatalogueSortedByItsKey) {
  StaticGameData sd;
  sd.LoadDataStatic();
  ASSERT_EQ(sd.dataWeapon.size(), 3u);
  ASSERT_EQ(sd.dataMissions.size(), 17u);
  ASSERT_EQ(sd.dataSkins.size(), 9u);
  ASSERT_EQ(sd.dataEnemies.size(), 12u);
  // File names sort differently from ids (Boss100... before Enemy1...); the catalogue is by id.
  EXPECT_EQ(sd.dataEnemies.front().id, EnemyID::TURTLE);
  EXPECT_EQ(sd.dataEnemies.back().id, EnemyID::BOSS_LIGHTING_LIZARD_WARRIOR);
  // Each mission's type must equal its position, so the types run from 0 without gaps or repeats;
  // the hammers below follow the same rule.
  for (size_t i = 0; i < sd.dataMissions.size(); ++i) EXPECT_EQ(static_cast<size_t>(sd.dataMissions[i].typeMission), i);
  for (size_t i = 0; i < sd.dataHammers.size(); ++i) EXPECT_EQ(static_cast<size_t>(sd.dataHammers[i].id), i);
  EXPECT_EQ(sd.GetWeapon(WeaponEnum::AXE).nameWeapon, "Hammer");
  // Both enumeration forms are read.
  Write("PowerUp/PowerUp1_ATK_SPEED.json", Json::parse(R"({"id": 1, "bonus": 12.5})"));
  // Needs a new object, since one that has loaded its catalogues does not read the files again.
  StaticGameData again;
  again.LoadDataPowerUp();
  EXPECT_EQ(again.GetPowerUp(PowerUpID::ATK_SPEED).bonus, 12.5f);
}

TEST_F(LoaderTest, EqualKeysKeepFileOrderAndTheLastEnemyWins) {
  // Two assets for the same species: "Enemy2_Skeleton" sorts before "Enemy2b" by file name.
  Json j = Read("Units/Enemies/Enemy2_Skeleton.json");
  // Taken before the change, to tell the shipped record from its copy with 7.5.
  const float shipped = j["khp"].get<float>();
  j["khp"] = 7.5;
  Write("Units/Enemies/Enemy2b.json", j);
  StaticGameData sd;
  sd.LoadDataStaticEnemy();
  // The twelve shipped enemies plus the copy: a repeated id is kept, not merged. The sort must be
  // stable, so that the copy stays behind the original.
  ASSERT_EQ(sd.dataEnemies.size(), 13u);
  EXPECT_EQ(sd.dataEnemies[1].id, EnemyID::SKELETON);
  EXPECT_EQ(sd.dataEnemies[2].id, EnemyID::SKELETON);
  EXPECT_EQ(sd.dataEnemies[1].khp, shipped);
  EXPECT_EQ(sd.dataEnemies[2].khp, 7.5f);
  ASSERT_NE(sd.GetDataEnemy(EnemyID::SKELETON), nullptr);
  EXPECT_EQ(sd.GetDataEnemy(EnemyID::SKELETON)->khp, 7.5f);
  EXPECT_EQ(sd.GetDataEnemy(EnemyID::NONE), nullptr);
  // An unknown species yields 0 hit points instead of an exception, so a caller gets no error from
  // this number.
  EXPECT_EQ(sd.GetHPEnemy(EnemyID::NONE, 3, 1), 0.f);
}

TEST_F(LoaderTest, SecondLoadReadsNothing) {
  StaticGameData sd;
  sd.LoadDataStatic();
  const float bonus = sd.GetPowerUp(PowerUpID::HP).bonus;
  // One file is deleted and another rewritten after the first load. A second load that read the
  // folder again would find 16 missions and a bonus of 99.
  Remove("Missions/Mission00_KILL_ENEMY.json");
  Write("PowerUp/PowerUp5_HP.json", Json::parse(R"({"id": "HP", "bonus": 99})"));
  sd.LoadDataStatic();
  EXPECT_EQ(sd.dataMissions.size(), 17u);
  EXPECT_EQ(sd.GetPowerUp(PowerUpID::HP).bonus, bonus);
}

TEST_F(LoaderTest, MissingMembersKeepCodeDefaultsAndBadOnesDoNotStopTheLoad) {
  Write("Units/Enemies/Enemy1_Turtle.json", Json::parse(R"({"id": "TURTLE", "khp": "lots"})"));
  StaticGameData sd;
  sd.LoadDataStaticEnemy();
  // The file has an unreadable khp and lacks the other members. The record still loads, with the
  // defaults of EnemyData in their place, and the catalogue keeps all 12 entries.
  const EnemyData* t = sd.GetDataEnemy(EnemyID::TURTLE);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->khp, 0.f);  // unreadable: default
  EXPECT_EQ(t->growth, 50.f);
  EXPECT_EQ(t->bonusEachTurn, 0.15f);
  EXPECT_TRUE(t->atkHoldEnemy.empty());
  EXPECT_EQ(sd.dataEnemies.size(), 12u);
}

TEST_F(LoaderTest, MissingFolderGivesAnEmptyCatalogueAndCheckedAccessFails) {
  std::filesystem::remove_all(Path("Reward"));
  StaticGameData sd;
  sd.LoadDataStatic();
  EXPECT_TRUE(sd.dataRewards.empty());
  // The folder was gone before the load, so there is no reward record to compute from. The getter
  // throws instead of returning a made-up amount.
  EXPECT_THROW(sd.GetQuantityRewardLevelCampagin(1), std::out_of_range);
  EXPECT_THROW(sd.GetSkin(9), std::out_of_range);
}

// Formulas, on records set in code.
namespace {
// Puts the given hero first, ahead of a default one, and adds a default reward, so the price and
// reward formulas have records to read.
StaticGameData WithHero(const HeroData& h) {
  StaticGameData sd;
  sd.dataHeroes = {h, HeroData()};
  sd.dataRewards = {RewardData()};
  return sd;
}
}  // namespace

TEST(Formulas, UpgradePricesFollowTheCurveOnEveryTrack) {
  HeroData h;
  h.costBaseAtk = h.costBaseAtkSpeed = h.costBaseCritX = h.costBaseHp = 100;
  h.costGrowthAtk = h.costGrowthAtkSpeed = h.costGrowthCritX = h.costGrowthHp = 50;
  h.nATK = h.nATKSpeed = h.nCritX = h.nHp = 2;
  StaticGameData sd = WithHero(h);
  using Price = double (StaticGameData::*)(int) const;
  // Runs the same checks through a member pointer for all four tracks. The price is base + growth
  // * (level - 1)^n, so level 2 costs 100 + 50 * 1 = 150 and level 3 costs 100 + 50 * 4 = 300.
  for (Price p : {&StaticGameData::GetGoldATKToNextLevel, &StaticGameData::GetGoldATKSpeedToNextLevel,
                  &StaticGameData::GetGoldCritXToNextLevel, &StaticGameData::GetGoldHpToNextLevel}) {
    EXPECT_EQ((sd.*p)(0), 100.0);  // below 1 counts as level 1
    EXPECT_EQ((sd.*p)(1), 100.0);
    EXPECT_EQ((sd.*p)(2), 150.0);
    EXPECT_EQ((sd.*p)(3), 300.0);
  }
}

TEST(Formulas, PricesAreSinglePrecisionAndZeroToTheZeroIsOne) {
  HeroData h;
  h.costBaseAtk = 16777216;  // 2^24: the next integer is not a float
  h.costGrowthAtk = 1;
  h.nATK = 1;
  h.costBaseHp = 10;
  h.costGrowthHp = 5;
  h.nHp = 0;
  StaticGameData sd = WithHero(h);
  // The exact sum 16777217 rounds back to 16777216 as a float. Computing in double would give
  // 16777217 and change the price.
  EXPECT_EQ(sd.GetGoldATKToNextLevel(2), 16777216.0);
  // With exponent 0 the power is 1 at every level, even for 0^0 at level 1, so the price stays 10
  // + 5 = 15.
  EXPECT_EQ(sd.GetGoldHpToNextLevel(1), 15.0);
  EXPECT_EQ(sd.GetGoldHpToNextLevel(9), 15.0);
}

TEST(Formulas, StageGiftAndMissionRewardsFromTheDefaultReward) {
  StaticGameData sd = WithHero(HeroData());
  // The stage rewards fit 150 + 100 * (stage - 1)^2, which gives 150, 250 and 550 for stages 1 to
  // 3; stage 0 counts as 1.
  EXPECT_EQ(sd.GetQuantityRewardLevelCampagin(0), 150.f);
  EXPECT_EQ(sd.GetQuantityRewardLevelCampagin(1), 150.f);
  EXPECT_EQ(sd.GetQuantityRewardLevelCampagin(2), 250.f);
  EXPECT_EQ(sd.GetQuantityRewardLevelCampagin(3), 550.f);
  EXPECT_EQ(sd.GetQuantityRewardBonusGift(2), 5000.f);
  EXPECT_EQ(sd.GetQuantityRewardMissionReward(2), 750.f);
}

TEST(Formulas, HeroTracksGrowLinearlyAndStopAtAPositiveCap) {
  HeroData h;
  h.baseAtk = 20;
  h.growthAtk = 4;
  h.maxLevelNolimitAtk = 5;
  h.baseHp = 200;
  h.growthHp = 30;  // no cap
  h.costBaseAtk = 100;
  h.costGrowthAtk = 40;
  h.nATK = 2;
  EXPECT_EQ(h.GetAtk(1), 20.f);
  EXPECT_EQ(h.GetAtk(5), 36.f);
  // Levels above the cap count as level 5: 20 + 4 * 4 = 36 for level 9 as well.
  EXPECT_EQ(h.GetAtk(9), 36.f);
  EXPECT_EQ(h.GetHp(101), 3200.f);
  EXPECT_EQ(h.GetAtkUpgradeCost(1), 100.f);
  EXPECT_EQ(h.GetAtkUpgradeCost(3), 260.f);
  EXPECT_EQ(h.GetAtkUpgradeCost(50), h.GetAtkUpgradeCost(5));  // capped cost
  // The uncapped catalogue price keeps growing.
  StaticGameData sd = WithHero(h);
  // The catalogue functions ignore the cap that HeroData applies. Level 50 costs 96140 here but
  // 740 through GetAtkUpgradeCost, and level 9 has 20 + 4 * 8 = 52 attack instead of 36.
  EXPECT_EQ(sd.GetGoldATKToNextLevel(50), 100.0 + 40.0 * 49 * 49);
  EXPECT_EQ(sd.GetBaseDamgeAtkHero(9), 52.f);
}

TEST(Formulas, EnemyHitPointsScaleWithStageAndTurn) {
  StaticGameData sd;
  EnemyData e;
  e.id = EnemyID::BAT;
  e.khp = 2;
  e.baseStats.maxHp = 80;
  e.growth = 45;
  e.bonusEachTurn = 0.5f;
  sd.dataEnemies = {e};
  EXPECT_EQ(sd.GetHPEnemy(EnemyID::BAT, 1, 0), 160.f);
  // khp * (maxHp + growth * (stage - 1)) * (1 + bonusEachTurn * turn): stage 3 adds 2 * 45 = 90
  // and turn 2 doubles the result, giving 680.
  EXPECT_EQ(sd.GetHPEnemy(EnemyID::BAT, 3, 2), 2.f * (80 + 90) * 2.f);
}

TEST(Formulas, WeaponModifierIsTheFirstOfItsType) {
  WeaponData w;
  w.modifiers = {{StatsModifierType::CRIT_RATE, 5.f},
                 {StatsModifierType::ATTACK_PERCENT, 30.f},
                 {StatsModifierType::CRIT_RATE, 50.f}};
  // The order of the list matters: the second CRIT_RATE entry, 50, is neither added nor preferred.
  // A type that is not in the list gives 0.
  EXPECT_EQ(w.GetModifierValue(StatsModifierType::CRIT_RATE), 5.f);
  EXPECT_EQ(w.GetModifierValue(StatsModifierType::ATTACK_PERCENT), 30.f);
  EXPECT_EQ(w.GetModifierValue(StatsModifierType::FIRE_RATE), 0.f);
}
