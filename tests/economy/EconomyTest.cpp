/*
 * Exercises the gold economy: upgrade prices and caps, rewards that grow with completed stages,
 * the gift, and the video counts and ownership lists of items. A test sets the balance or levels
 * in GameData::userData, calls a static GameData function, then compares the record in memory, the
 * recorded bus posts and the stored JSON. The posts pile up within a test, so one that makes
 * several calls clears them or counts on a refusal posting nothing.
 */
#include "EconomyFixture.h"
#include "engine/io/DateTime.h"

// Upgrades: a balance equal to the price is not enough.
TEST_F(EconomyTest, PaidUpgradeNeedsMoreGoldThanThePrice) {
  // At level 1 the growth term is 50 x 0^2 = 0, so the price is the base of 150 and this balance
  // meets it exactly.
  GameData::userData.gold = 150;
  EXPECT_FALSE(GameData::UpgradeAtk(false));
  EXPECT_EQ(GameData::userData.levelAtkDamage, 1);
  EXPECT_EQ(GameData::userData.gold, 150);
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(Stored()["gold"], 150);  // a refusal still saves

  GameData::userData.gold = 150.5;
  EXPECT_TRUE(GameData::UpgradeAtk(false));
  EXPECT_EQ(GameData::userData.levelAtkDamage, 2);
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 0.5);
  // The comparison is exact and ordered: the gold event comes first, and the refusal above added
  // nothing.
  EXPECT_EQ(posted, (std::vector<EventID>{EventID::UPDATEGOLD, EventID::UPGRADE_ATK}));
  EXPECT_EQ(Stored()["levelAtkDamage"], 2);
  EXPECT_DOUBLE_EQ(Stored()["gold"].get<double>(), 0.5);
  // Level 2 costs 150 + 50 x 1^2.
  GameData::userData.gold = 200;
  EXPECT_FALSE(GameData::UpgradeAtk(false));
  GameData::userData.gold = 201;
  EXPECT_TRUE(GameData::UpgradeAtk(false));
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 1);
}

// Attack speed is missing from the table because its upgrade function takes no free flag.
TEST_F(EconomyTest, FreeUpgradesRaiseTheLevelWithoutGold) {
  struct Track {
    bool (*upgrade)(bool);
    int UserData::*level;
    EventID event;
  };
  for (Track t : {Track{&GameData::UpgradeAtk, &UserData::levelAtkDamage, EventID::UPGRADE_ATK},
                  Track{&GameData::UpgradeCrit, &UserData::levelCrit, EventID::UPDATE_CRIT},
                  Track{&GameData::UpgradeHp, &UserData::levelHp, EventID::UPDATE_HP}}) {
    SCOPED_TRACE(ToString(t.event));
    posted.clear();
    GameData::userData.gold = 0;
    const int before = GameData::userData.*t.level;
    EXPECT_TRUE(t.upgrade(true));
    EXPECT_EQ(GameData::userData.*t.level, before + 1);
    EXPECT_EQ(GameData::userData.gold, 0);
    // The gold event is posted for a free level too, although the balance stays at 0.
    EXPECT_EQ(posted, (std::vector<EventID>{EventID::UPDATEGOLD, t.event}));
    // Without the free form and without gold the same track refuses.
    EXPECT_FALSE(t.upgrade(false));
    EXPECT_EQ(GameData::userData.*t.level, before + 1);
  }
}

// A track whose stat has stopped growing (its level reached the cap) sells nothing more:
// neither gold nor a free level moves it, while a track without a cap keeps going.
TEST_F(EconomyTest, TrackAtItsCapTakesNoGoldAndNoFreeLevel) {
  HeroData& h = GameData::staticData().dataHeroes[0];
  h.maxLevelNolimitAtk = h.maxLevelNolimitAtkSpeed = h.maxLevelNolimitCritX = h.maxLevelNolimitHp = 3;
  struct Track {
    bool (*upgrade)(bool);
    int UserData::*level;
  };
  // UpgradeAtkSpeed takes no flag, so a captureless lambda gives it the table's signature. The
  // flag is dropped: for this track both refusals below try the paid form.
  bool (*speed)(bool) = [](bool) { return GameData::UpgradeAtkSpeed(); };
  for (Track t : {Track{&GameData::UpgradeAtk, &UserData::levelAtkDamage}, Track{speed, &UserData::levelAtkSpeed},
                  Track{&GameData::UpgradeCrit, &UserData::levelCrit}, Track{&GameData::UpgradeHp, &UserData::levelHp}}) {
    // One level below the cap of 3, with gold far above the price of 200, so only the cap can
    // cause the refusals.
    GameData::userData.*t.level = 2;
    GameData::userData.gold = 1e6;
    EXPECT_TRUE(t.upgrade(false));  // level 2 -> 3: the last level that adds to the stat
    EXPECT_EQ(GameData::userData.*t.level, 3);
    const double gold = GameData::userData.gold;
    posted.clear();
    EXPECT_FALSE(t.upgrade(false));
    EXPECT_FALSE(t.upgrade(true));
    EXPECT_EQ(GameData::userData.*t.level, 3);
    EXPECT_EQ(GameData::userData.gold, gold);
    EXPECT_TRUE(posted.empty());
  }
  // The last track left 1e6 - 200 = 999800 gold. Level 50 costs 150 + 50 x 49^2 = 120200, so the
  // purchase is affordable and only a cap could stop it.
  h.maxLevelNolimitAtk = 0;  // no cap
  GameData::userData.levelAtkDamage = 50;
  EXPECT_TRUE(GameData::UpgradeAtk(false));
  EXPECT_EQ(GameData::userData.levelAtkDamage, 51);
}

TEST_F(EconomyTest, AttackSpeedHasOnlyThePaidForm) {
  GameData::userData.gold = 100;
  EXPECT_FALSE(GameData::UpgradeAtkSpeed());
  GameData::userData.gold = 1000;
  EXPECT_TRUE(GameData::UpgradeAtkSpeed());
  EXPECT_EQ(GameData::userData.levelAtkSpeed, 2);
  EXPECT_EQ(GameData::userData.gold, 850);
  EXPECT_EQ(posted, (std::vector<EventID>{EventID::UPDATEGOLD, EventID::UPGRADE_SPEED}));
}

// R(n) is the fixture's reward curve, 150 + 100 x (n - 1)^2: R(1) = 150, R(2) = 250, R(3) = 550.
// Gift and mission rewards use the stage after the last completed one; the stage bonus and kill
// gold use the completed count itself.
TEST_F(EconomyTest, RewardsFollowTheStagesCompleted) {
  GameData::userData.levelCampaginComplete = 1;
  EXPECT_EQ(GameData::GetGoldRewardBonusGift(), 5000.f);  // 20 x R(2)
  EXPECT_EQ(GameData::GetGoldRewardMission(), 750.f);     // 3 x R(2)
  EXPECT_EQ(GameData::GetGoldBonusStage(), 150);          // R(1)
  EXPECT_EQ(GameData::GetGoldKillMonster(), 3);           // trunc(150 x 0.02)
  GameData::userData.levelCampaginComplete = 3;
  EXPECT_EQ(GameData::GetGoldBonusStage(), 550);
  EXPECT_EQ(GameData::GetGoldKillMonster(), 11);  // trunc(11.0)
  // The stage reward is truncated toward zero.
  GameData::staticData().dataRewards[0].baseReward = 150.9f;
  GameData::userData.levelCampaginComplete = 1;
  EXPECT_EQ(GameData::GetGoldBonusStage(), 150);
  EXPECT_EQ(GameData::GetGoldKillMonster(), 3);
}

TEST_F(EconomyTest, GiftCreditsOnceAndRestartsTheCycle) {
  GameData::userData.levelCampaginComplete = 1;
  GameData::userData.gold = 10;
  const auto before = engine::DateTime::Now();
  GameData::ReceiveGiftBonus();
  // 10 already held plus 20 x R(2) = 5000.
  EXPECT_EQ(GameData::userData.gold, 5010);
  ASSERT_TRUE(GameData::userData.lastTimeReceiveRewardBonus);
  EXPECT_GE(GameData::userData.lastTimeReceiveRewardBonus->SecondsSince(before), 0.0);
  EXPECT_EQ(posted, (std::vector<EventID>{EventID::UPDATEGOLD}));
  EXPECT_EQ(Stored()["gold"], 5010);
}

TEST_F(EconomyTest, VideosCountTowardsAnItemAndOwnershipHasNoDuplicates) {
  for (int i = 0; i < 4; ++i) GameData::AddVideoHammer(3);
  // at() throws when the id has no entry, where operator[] would insert a zero.
  EXPECT_EQ(GameData::userData.dicDoingVideoHammer.at(3), 4);
  // JSON object keys are strings, so the integer id 3 is stored under "3".
  EXPECT_EQ(Stored()["dicDoingVideoHammer"]["3"], 4);
  GameData::AddHammer(3);
  GameData::AddHammer(3);
  // The 5 was in the new record already; the second AddHammer(3) adds nothing.
  EXPECT_EQ(GameData::userData.listIdHammers, (std::vector<int>{5, 3}));
  EXPECT_EQ(Stored()["listIdHammers"], engine::Json::array({5, 3}));

  // Each kind keeps its own lists.
  GameData::AddVideoSkin(7);
  GameData::AddSkin(7);
  GameData::AddVideoSword(1);
  GameData::AddSword(1);
  GameData::AddVideoGlove(2);
  GameData::AddGlove(2);
  const engine::Json s = Stored();
  EXPECT_EQ(s["dicDoingVideoSkin"]["7"], 1);
  EXPECT_EQ(s["listIdSkins"], engine::Json::array({0, 7}));
  EXPECT_EQ(s["listIdSwords"], engine::Json::array({5, 1}));
  EXPECT_EQ(s["listIdGlove"], engine::Json::array({5, 2}));
  EXPECT_EQ(s["dicDoingVideoSword"]["1"], 1);
  EXPECT_EQ(s["dicDoingVideoGlove"]["2"], 1);
}
