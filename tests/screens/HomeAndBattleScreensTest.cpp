// The home screen and the battle screens, tapped like a player would.
#include "ScreenFixture.h"

#include <chrono>
#include <set>

#include "engine/io/DateTime.h"
#include "engine/scene/Time.h"
#include "game/core/EventDispatcher.h"
#include "game/ui/BaseUI.h"
#include "game/ui/HomeManager.h"
#include "game/ui/PopupToastMessage.h"
#include "game/ui/UIBattlePrepare.h"
#include "game/ui/UIChosePowerUp.h"
#include "game/ui/UIKey.h"

class HomeTest : public ScreenTest {
 protected:
  void OpenHome() {
    root = engine::Prefab::Instantiate("Scenes/Game/Home");
    home = root->GetComponent<HomeManager>();
    Seconds(1.2f);  // rows laid out, the play button answers
  }
  // Every event posted on the bus, by name.
  void RecordEvents() {
    for (EventID id : {EventID::PLAY_BOXING, EventID::PLAY_KATANA, EventID::PLAY_AXE, EventID::GET_POWERUP_ATK,
                       EventID::GET_POWERUP_HP, EventID::UPDATEGOLD})
      EventDispatcher::Instance()->RegisterListener(
          id, EventListener(manager, std::string("rec") + ToString(id), [this, id](engine::Component*, const void*) {
            events.push_back(ToString(id));
          }));
  }
  std::string Toast() { return manager->toast->textContent->text; }
  engine::GameObject* root = nullptr;
  HomeManager* home = nullptr;
  std::vector<std::string> events;
};

TEST_F(HomeTest, GiftCountdownReachesReadyAndTheButtonTellsWhenItIsNot) {
  // The date follows the simulated frames, so a slow machine changes nothing.
  const auto base = std::chrono::system_clock::now();
  const float start = engine::Time::unscaledTime;
  engine::DateTime::SetClockForTests([base, start] {
    return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                      std::chrono::duration<double>(engine::Time::unscaledTime - start));
  });
  struct RealClockAgain {
    ~RealClockAgain() { engine::DateTime::SetClockForTests(nullptr); }
  } restore;
  GameData::Instance()->timeReceiveGift = 8.f;
  // Half a second of margin: the real clock moves a little while the screen opens.
  GameData::userData.lastTimeReceiveRewardBonus =
      engine::DateTime::Now().AddSeconds(-(7 * 3600.0 + 59 * 60.0 + 29.5));
  OpenHome();
  EXPECT_EQ(home->txtTimeCountDownGift->text, "0:0:29");  // 30 s at open, one second counted
  EXPECT_FALSE(home->isAvailableGiftBonus);
  Tap(root, "btCountDown");
  EXPECT_EQ(Toast(), "Gift NotAvailable!");
  Seconds(28.f);
  EXPECT_FALSE(home->isAvailableGiftBonus);
  Seconds(3.f);  // 30.5 s in all with the margin (sixty frames of 1/60 s sum to a hair under one)
  EXPECT_TRUE(home->isAvailableGiftBonus);
  EXPECT_EQ(home->txtTimeCountDownGift->text, "");
  EXPECT_TRUE(home->objNoticeGift->activeSelf());
  double before = GameData::userData.gold;
  Tap(root, "btCountDown");
  EXPECT_GT(GameData::userData.gold, before);  // credited once, by the home screen
  EXPECT_FALSE(home->isAvailableGiftBonus);
  ASSERT_NE(manager->TopUI(), nullptr);
  EXPECT_EQ(manager->TopUI()->gameObject()->name(), UIKey::GIFT);
}

TEST_F(HomeTest, CostEqualToGoldShowsTheVideoBadgeAndNeedsAVideo) {
  OpenHome();
  double cost = GameData::staticData().GetGoldATKToNextLevel(1);
  GameData::userData.gold = cost;
  home->UpdateUIGold();
  EXPECT_TRUE(home->rowAtk.objAds->activeSelf());
  EXPECT_FALSE(home->rowAtk.objGold->activeSelf());
  Videos(false);
  Tap(root, "btUpgradAtk");
  EXPECT_EQ(GameData::userData.levelAtkDamage, 1);
  EXPECT_EQ(Toast(), "Please check network!");
  EXPECT_EQ(placements, std::vector<std::string>{"Game_UIHome_BtnUpgradeAtk"});
  Videos(true);
  Tap(root, "btUpgradAtk");  // the video pays for the level
  EXPECT_EQ(GameData::userData.levelAtkDamage, 2);
  EXPECT_DOUBLE_EQ(GameData::userData.gold, cost);
  EXPECT_EQ(home->rowAtk.txtLvl->text, "LV 2");
  GameData::userData.gold = GameData::staticData().GetGoldATKSpeedToNextLevel(1) - 1;
  Tap(root, "btUpgradeAtkSpeed");
  EXPECT_EQ(Toast(), "Not enough GOLD");
}

// A track at its cap (the shipped hero caps attack speed and the critical bonus) shows
// "MAX" instead of a price and neither badge, and a tap on it buys nothing and offers no video.
TEST_F(HomeTest, RowAtItsCapShowsMaxAndTakesNoGold) {
  const HeroData& h = GameData::staticData().HeroStats();
  ASSERT_GT(h.maxLevelNolimitCritX, 0);
  ASSERT_GT(h.maxLevelNolimitAtkSpeed, 0);
  GameData::userData.levelCrit = h.maxLevelNolimitCritX;
  GameData::userData.levelAtkSpeed = h.maxLevelNolimitAtkSpeed - 1;
  GameData::userData.gold = 1e9;
  OpenHome();
  EXPECT_EQ(home->rowCrit.txtCoin->text, "MAX");
  EXPECT_FALSE(home->rowCrit.objGold->activeSelf());
  EXPECT_FALSE(home->rowCrit.objAds->activeSelf());
  Videos(true);
  Tap(root, "btUpgradeCrit");
  EXPECT_EQ(GameData::userData.levelCrit, h.maxLevelNolimitCritX);
  EXPECT_EQ(GameData::userData.gold, 1e9);
  EXPECT_TRUE(placements.empty());
  // The last level below the cap is still sold, and then the row turns to MAX.
  EXPECT_NE(home->rowSpeed.txtCoin->text, "MAX");
  Tap(root, "btUpgradeAtkSpeed");
  EXPECT_EQ(GameData::userData.levelAtkSpeed, h.maxLevelNolimitAtkSpeed);
  EXPECT_LT(GameData::userData.gold, 1e9);
  EXPECT_EQ(home->rowSpeed.txtCoin->text, "MAX");
  const double gold = GameData::userData.gold;
  Tap(root, "btUpgradeAtkSpeed");
  EXPECT_EQ(GameData::userData.levelAtkSpeed, h.maxLevelNolimitAtkSpeed);
  EXPECT_EQ(GameData::userData.gold, gold);
}

TEST_F(HomeTest, FirstBattleWeaponIsFreeAndShowsNoBadges) {
  RecordEvents();
  OpenHome();
  Videos(false);
  Tap(root, "btPlay");
  BaseUI* prep = manager->TopUI();
  ASSERT_NE(prep, nullptr);
  EXPECT_EQ(prep->gameObject()->name(), UIKey::PREPARE_BATTLE);
  EXPECT_FALSE(Shown(prep->gameObject(), "goAds"));
  Seconds(0.4f);
  Tap(prep->gameObject(), "btUseKatana");
  EXPECT_TRUE(placements.empty());
  EXPECT_EQ(events, std::vector<std::string>{"PLAY_KATANA"});
  EXPECT_TRUE(home->objIngame->activeSelf());
  EXPECT_FALSE(home->objLobby->activeSelf());
}

TEST_F(HomeTest, LaterBattlesAskAVideoPerWeaponAndDecliningPicksOneAtRandom) {
  GameData::userData.levelCampaginComplete = 3;
  RecordEvents();
  OpenHome();
  Videos(false);
  Tap(root, "btPlay");
  BaseUI* prep = manager->TopUI();
  ASSERT_NE(prep, nullptr);
  EXPECT_TRUE(Shown(prep->gameObject(), "goAds"));
  EXPECT_EQ(TextOf(prep->gameObject(), "txtLevelCamapagin")->text, "LEVEL 4");
  Seconds(0.4f);
  Tap(prep->gameObject(), "btUseHammer");
  EXPECT_EQ(placements, std::vector<std::string>{"Game_UIBattlePrepare_BtnUseHammer"});
  EXPECT_EQ(Toast(), "Please check network!");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(manager->TopUI(), prep);  // still choosing
  Tap(prep->gameObject(), "btNothanks");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(std::set<std::string>({"PLAY_BOXING", "PLAY_KATANA", "PLAY_AXE"}).count(events[0]));
  EXPECT_EQ(placements.size(), 1u);  // declining costs no video
}

TEST_F(HomeTest, PowerUpOfferShowsTheOfferedOneAndPostsItsEventForAVideo) {
  RecordEvents();
  OpenHome();
  auto* offer = manager->LoadUI<UIChosePowerUp>(UIKey::POWERUP, true);
  ASSERT_NE(offer, nullptr);
  PowerUpData hp;
  hp.id = PowerUpID::HP;
  offer->SetLayout(hp);
  EXPECT_TRUE(Shown(offer->gameObject(), "btHP"));
  EXPECT_FALSE(Shown(offer->gameObject(), "btATK_RATE"));
  Seconds(0.4f);
  Videos(false);
  Tap(offer->gameObject(), "btHP");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(manager->TopUI(), offer);
  Videos(true);
  Tap(offer->gameObject(), "btHP");
  EXPECT_EQ(events, std::vector<std::string>{"GET_POWERUP_HP"});
  EXPECT_EQ(placements.back(), "Game_UIChosePowerUp_BtnPowerUpHP");
}
