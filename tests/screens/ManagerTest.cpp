// Screen manager, popups and widgets, driven headless through the real templates.
#include "ScreenFixture.h"

#include <set>

#include "game/services/RemoteConfig.h"
#include "game/ui/BaseUI.h"
#include "game/ui/HomeManager.h"
#include "game/ui/PopupNotice.h"
#include "game/ui/PopupToastMessage.h"
#include "game/ui/PopupWaiting.h"
#include "game/ui/UIEndgame.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UIKey.h"
#include "game/ui/UITextDamage.h"

// Each successful LoadUI takes the next sorting order in steps of 20, even when the key is already
// open: SETTING gets 20, then 40 on reopening, and MISSION gets 60.
TEST_F(ScreenTest, ReopeningAnOpenKeyReturnsItAndSortingOrdersFollowTheStack) {
  BaseUI* a = manager->LoadUI(UIKey::SETTING, true, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(manager->lastSortingOrder, 20);
  EXPECT_EQ(a->GetComponent<engine::ui::Canvas>()->sortingOrder, 20);
  BaseUI* again = manager->LoadUI(UIKey::SETTING, true, false);
  EXPECT_EQ(again, a);
  EXPECT_EQ(manager->activeUIs.size(), 1u);
  EXPECT_EQ(manager->lastSortingOrder, 40);  // raised again, as the manager does
  BaseUI* b = manager->LoadUI(UIKey::MISSION, true, false);
  EXPECT_EQ(b->GetComponent<engine::ui::Canvas>()->sortingOrder, 60);
  b->Close();
  // Closing takes some time. Only after it does the order fall from 60 back to the 40 that the
  // second SETTING load had reached.
  Seconds(0.5f);
  EXPECT_EQ(manager->lastSortingOrder, 40);
  EXPECT_EQ(manager->TopUI(), a);
  // An unknown key gives null, so callers have to check the result.
  EXPECT_EQ(manager->LoadUI("ui_nothing", true, false), nullptr);
}

TEST_F(ScreenTest, AFadeDuringAFadeIsIgnoredAndTheFirstKeepsItsCallbacks) {
  // Both callbacks of the refused fade raise the same counter, so 0 at the end proves that neither
  // ran.
  int firstMax = 0, firstMin = 0, second = 0;
  manager->Fade(FadeColor::Black, 7, 1, [&] { ++firstMax; }, [&] { ++firstMin; });
  manager->Fade(FadeColor::White, 7, 1, [&] { ++second; }, [&] { ++second; });
  EXPECT_TRUE(manager->isFading);
  EXPECT_FALSE(manager->CanBack());
  // The first callback has run by 0.3 s and the second by 1.5 s, when the fade image and the
  // shield are also switched off again.
  Seconds(0.3f);
  EXPECT_EQ(firstMax, 1);
  Seconds(1.2f);
  EXPECT_EQ(firstMin, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(manager->isFading);
  EXPECT_FALSE(manager->imgFade->gameObject()->activeSelf());
  EXPECT_FALSE(manager->shieldUI->activeSelf());
}

TEST_F(ScreenTest, WaitingShownAndHiddenWithinTwoSecondsNeverShows) {
  manager->ShowWaiting(true);
  // The shield blocks at once, while the waiting popup itself appears only after about two
  // seconds.
  EXPECT_TRUE(manager->shieldUI->activeSelf());
  Seconds(1.5f);
  manager->ShowWaiting(false);
  // By now 3.5 s have passed since the show call, so a delayed show that hiding had failed to
  // cancel would be visible here.
  Seconds(2.f);
  EXPECT_FALSE(manager->waiting->gameObject()->activeSelf());
  EXPECT_FALSE(manager->shieldUI->activeSelf());
  manager->ShowWaiting(true);
  Seconds(2.2f);
  EXPECT_TRUE(manager->waiting->gameObject()->activeSelf());
  // Once the popup is up, it has taken over from the shield.
  EXPECT_FALSE(manager->shieldUI->activeSelf());
}

TEST_F(ScreenTest, ToastTextsAndMusicTrackNames) {
  manager->ShowToastMessageError(MessageErrorType::NOT_ENOUGH_GOLD);
  EXPECT_EQ(manager->toast->textContent->text, "Not enough gold");
  // A value without a text of its own gives an empty toast rather than the previous message.
  manager->ShowToastMessageError(static_cast<MessageErrorType>(9));
  EXPECT_EQ(manager->toast->textContent->text, "");
  manager->ShowToastMessage(MessageTemplateType::COMING_SOON);
  EXPECT_EQ(manager->toast->textContent->text, "Coming soon next updated.");
  Seconds(2.5f);  // the clip's end empties the text
  EXPECT_EQ(manager->toast->textContent->text, "");
  std::set<std::string> names;
  // The track is picked at random and the set keeps distinct names, so 300 draws make missing one
  // of the three practically impossible.
  for (int i = 0; i < 300; ++i) names.insert(UIManager::InGameTrackName());
  EXPECT_EQ(names, (std::set<std::string>{"bgm_gameplay1", "bgm_gameplay2", "bgm_gameplay3"}));
}

TEST_F(ScreenTest, NoticeButtonSetsAndCallbacks) {
  struct Case {
    PopupNoticeType type;
    bool no, close;
  };
  // The same popup serves all three cases in turn, so buttons left over from the previous type
  // would show up as a wrong flag.
  for (Case c : {Case{PopupNoticeType::Yes, false, false}, Case{PopupNoticeType::YesNo, true, false},
                 Case{PopupNoticeType::YesNoClose, true, true}}) {
    int yes = 0;
    manager->ShowNotice("Sure?", false, c.type, true, "NOTICE", "OK", "NO", [&] { ++yes; });
    Frames(1);
    EXPECT_TRUE(manager->notice->btnYes->gameObject()->activeSelf());
    EXPECT_EQ(manager->notice->btnNo->gameObject()->activeSelf(), c.no);
    EXPECT_EQ(manager->notice->btClose->gameObject()->activeSelf(), c.close);
    // The popup gets time to open before the tap, and later time to close before the next case
    // reuses it.
    Seconds(0.4f);
    Tap(manager->gameObject(), "btnYes");
    EXPECT_EQ(yes, 1);
    // The callback holds a reference to this pass's counter, so the popup must let go of it once
    // the button has been used.
    EXPECT_FALSE(manager->notice->yesCallback);
    Seconds(0.5f);
    EXPECT_FALSE(manager->notice->gameObject()->activeSelf());
  }
}

TEST_F(ScreenTest, EndScreenPaysOnceSavesAndFollowsTheLuckyBar) {
  bool closed = false;
  // The scripted ad reports that nothing was shown but still runs the callback, and the payment
  // has to go through all the same.
  ads.interstitial = [&](Ads::ClosedCallback cb, const std::string&) {
    closed = true;
    if (cb) cb();
    return false;
  };
  auto* end = manager->LoadUI<UIEndgame>(UIKey::ENDGAME, false);
  ASSERT_NE(end, nullptr);
  end->SetGoldBonus(false, 1001);
  // With false the stage gold is cut, here from 1001 to 600, and the current reward starts at
  // twice that, 1200. With true the amount stays whole, as the tests with 150 show.
  EXPECT_FLOAT_EQ(end->goldDefault, 600.f);
  EXPECT_EQ(end->txtRewardDefault->text, "600");
  EXPECT_EQ(end->txtRewardCurrent->text, "1200");
  Frames(2);
  Tap(end->gameObject(), "btNo");
  Tap(end->gameObject(), "btNo");
  EXPECT_TRUE(closed);
  // The second tap added nothing, or the total would be 1200.
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 600.0);
  // The reward is in storage at once.
  UserData stored = UserData::FromJsonText(engine::SettingsStore::Main().GetString(GameData::DATA_USER_KEY, "{}"));
  EXPECT_DOUBLE_EQ(stored.gold, 600.0);
}

TEST_F(ScreenTest, MultipliedRewardPaysWhatTheLuckyBarLastSet) {
  Videos(true);
  auto* end = manager->LoadUI<UIEndgame>(UIKey::ENDGAME, false);
  end->SetGoldBonus(true, 150);
  // The running animation could change the multiplier before the tap, so it is stopped and X4 is
  // sent by hand. The claim then pays 150 x 4 = 600.
  end->animLucky->Stop();
  end->gameObject()->transform()->FindDeep("animLucky")->gameObject()->SendMessage("X4");
  Frames(2);
  Tap(end->gameObject(), "btWatchVideo");
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 600.0);
  EXPECT_EQ(placements, std::vector<std::string>{"Game_UIEndGame_BtnClaimX"});
}

TEST_F(ScreenTest, LayeredHitPointBarAndDamageNumbers) {
  auto* bar = engine::Prefab::Instantiate("UI/Widgets/HPBarWorld")->GetComponent<UIHPBar>();
  bar->colorHPs = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // Three colours split 300 points into layers of 100. At 250 two layers are full and the third is
  // half full, so colour 2 is drawn at 0.5 over colour 1.
  bar->SetHpMax(300);
  bar->UpdateHpBar(250);
  EXPECT_FLOAT_EQ(bar->imgHPBar.fill(), 0.5f);
  EXPECT_EQ(bar->imgHPBar.color(), bar->colorHPs[2]);
  EXPECT_EQ(bar->imgHPBarBg.color(), bar->colorHPs[1]);
  bar->UpdateHpBar(100);
  // An exact boundary still belongs to the upper layer: 100 points show colour 1 with no fill.
  EXPECT_FLOAT_EQ(bar->imgHPBar.fill(), 0.f);
  EXPECT_EQ(bar->imgHPBar.color(), bar->colorHPs[1]);
  // Below zero the lowest layer stays selected, with the "none" colour behind it.
  bar->UpdateHpBar(-5);
  EXPECT_EQ(bar->imgHPBar.color(), bar->colorHPs[0]);
  EXPECT_EQ(bar->imgHPBarBg.color(), bar->colorHPNone);
  EXPECT_EQ(UITextDamage::Format(12.6f), "13");
  EXPECT_EQ(HomeManager::GetFormatTime(30), "0:0:30");
  // Whole days are dropped (25 hours read as 1), fields are not padded with zeros, and fractions
  // of a second are cut off.
  EXPECT_EQ(HomeManager::GetFormatTime(25 * 3600), "1:0:0");
  EXPECT_EQ(HomeManager::GetFormatTime(3 * 3600 + 5 * 60 + 9.7), "3:5:9");
}

TEST_F(ScreenTest, ForcedInterstitialPaysTheStageGoldOnceTheBattleHasSetIt) {
  RemoteConfig::CONFIG.enableCheatInter = true;
  std::vector<std::string> asked;
  ads.interstitial = [&](Ads::ClosedCallback cb, const std::string& p) {
    asked.push_back(p);
    if (cb) cb();  // no ad shown: closes at once, inside the screen's show step
    return false;
  };
  auto* end = manager->LoadUI<UIEndgame>(UIKey::ENDGAME, false);
  ASSERT_NE(end, nullptr);
  // The screen asks for this ad by itself during LoadUI, so its closed callback arrives before
  // SetGoldBonus. The payment has to wait for the real amount.
  EXPECT_EQ(asked, std::vector<std::string>{"Game_UIEndGame_OnEnable"});
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 0.0);  // not the template's 1000
  end->SetGoldBonus(true, 150);
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 150.0);
  Frames(2);
  Tap(end->gameObject(), "btNo");  // pays nothing more with the forced interstitial
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 150.0);
  EXPECT_EQ(asked.size(), 1u);
  RemoteConfig::CONFIG.enableCheatInter = false;
  Seconds(1.5f);  // closed a second after paying: the game scene reloads
  EXPECT_EQ(engine::Engine::Instance().activeSceneName(), "Game");
}

TEST_F(ScreenTest, ASceneLoadGivesBackTheOrdersOfScreensItDestroyed) {
  engine::Engine::Instance().RegisterScene("Empty", [] {});
  // Neither screen is closed by the test. The scene load destroys them, and the manager must still
  // drop them from its stack and take back their orders, or the next screen would open at 60
  // instead of 20.
  manager->LoadUI(UIKey::REVIVE, false, false);
  manager->LoadUI(UIKey::ENDGAME, false, false);
  EXPECT_EQ(manager->lastSortingOrder, 40);
  engine::Engine::Instance().LoadScene("Empty");
  Frames(2);
  EXPECT_EQ(manager->TopUI(), nullptr);
  EXPECT_EQ(manager->lastSortingOrder, 0);
  BaseUI* next = manager->LoadUI(UIKey::SETTING, true, false);
  EXPECT_EQ(next->GetComponent<engine::ui::Canvas>()->sortingOrder, 20);
}
