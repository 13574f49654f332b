// Shop cells, mission rows, the settings switches and the tooltip, through their screens.
#include "ScreenFixture.h"

#include "game/audio/SoundController.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PopupToastMessage.h"
#include "game/ui/Tooltips.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIMisssion.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIShopSkin.h"

namespace {
// Hidden cells are skipped because the tabs reuse cells, and a surplus one may still carry an id
// from another tab. The result is null when no visible cell has the id.
ElementShop* CellOf(UIShopSkin* shop, int id) {
  for (auto* c : shop->listElementShop)
    if (c->gameObject()->activeSelf() && c->id == id) return c;
  return nullptr;
}
// Counts visible cells only, since the list also keeps the hidden surplus.
int ShownCells(UIShopSkin* shop) {
  int n = 0;
  for (auto* c : shop->listElementShop) n += c->gameObject()->activeSelf();
  return n;
}
}  // namespace

TEST_F(ScreenTest, ShopCellsCountVideosOwnWithoutEquippingAndTabsReuseCells) {
  auto& skins = GameData::staticData().dataSkins;
  ASSERT_GE(skins.size(), 3u);
  // Prices and progress are set before the screen opens, because the cells are filled from them.
  // Skin 2 has one of its two videos done, so a single further video completes it.
  skins[1].priceVideo = 0;  // free but not owned yet
  skins[2].priceVideo = 2;
  GameData::userData.dicDoingVideoSkin[2] = 1;
  auto* shop = manager->LoadUI<UIShopSkin>(UIKey::SHOP, true);
  ASSERT_NE(shop, nullptr);
  Seconds(0.4f);
  ElementShop* free = CellOf(shop, 1);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->txtPrice->text, "0/0");
  // A price of 0 does not make the skin owned: the cell reads 0/0 and still offers the video
  // button.
  EXPECT_TRUE(free->btWatchVideo->gameObject()->activeSelf());
  // Skin 0 is owned and equipped in a fresh record, so its video button is hidden and its mark is
  // on.
  ElementShop* owned = CellOf(shop, 0);
  EXPECT_EQ(owned->txtPrice->text, "0/" + std::to_string(skins[0].priceVideo));
  EXPECT_FALSE(owned->btWatchVideo->gameObject()->activeSelf());
  EXPECT_TRUE(owned->objChose->activeSelf());

  Videos(true);
  ElementShop* almost = CellOf(shop, 2);
  EXPECT_EQ(almost->txtPrice->text, "1/2");
  // The watched video moves the count from 1/2 to 2/2, which adds the skin to the owned list but
  // leaves skin 0 equipped.
  Tap(almost->gameObject(), "btWatchVideo");
  EXPECT_EQ(placements.back(), "Game_UIShopSkin_BtnWatchVideoItem2");
  EXPECT_EQ(almost->txtPrice->text, "2/2");
  EXPECT_FALSE(almost->btWatchVideo->gameObject()->activeSelf());
  auto& ownedSkins = GameData::userData.listIdSkins;
  EXPECT_NE(std::find(ownedSkins.begin(), ownedSkins.end(), 2), ownedSkins.end());
  EXPECT_EQ(GameData::userData.idSkinHeroCurrent, 0);  // owned, not equipped
  EXPECT_FALSE(almost->objChose->activeSelf());
  // Reading the record back from storage shows that the video count was saved at once, not just
  // changed in memory.
  UserData stored = UserData::FromJsonText(engine::SettingsStore::Main().GetString(GameData::DATA_USER_KEY, "{}"));
  EXPECT_EQ(stored.dicDoingVideoSkin[2], 2);

  // Tapping a cell that is not owned only previews it.
  Tap(free->gameObject(), "iconItem");
  EXPECT_EQ(GameData::userData.idSkinHeroCurrent, 0);
  // An owned one is equipped and marked alone.
  Tap(almost->gameObject(), "iconItem");
  EXPECT_EQ(GameData::userData.idSkinHeroCurrent, 2);
  EXPECT_TRUE(almost->objChose->activeSelf());
  EXPECT_FALSE(owned->objChose->activeSelf());

  // Taken before the tab changes, so the list length can be compared afterwards.
  int skinCells = ShownCells(shop);
  EXPECT_EQ(skinCells, static_cast<int>(skins.size()));
  Tap(shop->gameObject(), "toggleHammer");
  EXPECT_EQ(shop->typeShopCurrent, TypeShop::HAMMER);
  EXPECT_EQ(ShownCells(shop), static_cast<int>(GameData::staticData().dataHammers.size()));
  // This holds only while the data has no more hammers than skins; a longer hammer list would need
  // extra cells.
  EXPECT_EQ(static_cast<int>(shop->listElementShop.size()), skinCells);  // reused, surplus hidden
  EXPECT_EQ(shop->lastTrigger, "IdleHammer");
}

TEST_F(ScreenTest, MissionRowsShowProgressFinishAndPayTheClaimOnce) {
  auto& catalogue = GameData::staticData().dataMissions;
  ASSERT_GE(catalogue.size(), 3u);
  catalogue[0].quantityRequest = 10;
  catalogue[1].quantityRequest = 4;
  catalogue[2].quantityRequest = 2;
  // One row for each stage: 3 of 10 is still running, 4 of 4 is finished but unclaimed, and 5 of 2
  // is already claimed.
  GameData::userData.listDataMissProcess = {{0, 3, false}, {1, 4, false}, {2, 5, true}};
  auto* screen = manager->LoadUI<UIMisssion>(UIKey::MISSION, true);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->listElement.size(), 3u);
  Seconds(0.4f);
  MissionElement* row0 = screen->listElement[0];
  // The fill is progress over request, 3 / 10 = 0.3, and the claim button stays hidden until the
  // request is met.
  EXPECT_FLOAT_EQ(row0->imgFill->fillAmount, 0.3f);
  EXPECT_EQ(row0->txtProcess->text, "3/10");
  EXPECT_TRUE(row0->objProcessImg->activeSelf());
  EXPECT_FALSE(row0->btClaim->gameObject()->activeSelf());
  MissionElement* row1 = screen->listElement[1];
  EXPECT_EQ(row1->txtStatusProcess->text, "FINSHED");
  EXPECT_TRUE(row1->btClaim->gameObject()->activeSelf());
  EXPECT_EQ(screen->listElement[2]->txtStatusProcess->text, "CLAIMED");
  EXPECT_FALSE(screen->listElement[2]->btClaim->gameObject()->activeSelf());

  // Gold starts at 0 in the fresh record, so the total must equal exactly one reward after both
  // taps. A second payment would double it.
  double reward = GameData::GetGoldRewardMission();
  Tap(row1->gameObject(), "btClaim");
  Tap(row1->gameObject(), "btClaim");  // the button is gone: no second payment
  EXPECT_DOUBLE_EQ(GameData::userData.gold, reward);
  EXPECT_EQ(row1->txtStatusProcess->text, "CLAIMED");
  EXPECT_TRUE(GameData::userData.listDataMissProcess[1].isReceive);

  // Resetting the missions costs a video. When it is not watched, the player gets the network
  // toast and row 0 keeps its progress of 3.
  Videos(false);
  Tap(screen->gameObject(), "btReset");
  EXPECT_EQ(manager->toast->textContent->text, "Please check network!");
  EXPECT_EQ(GameData::userData.listDataMissProcess[0].quantityProcess, 3);
}

TEST_F(ScreenTest, SettingsMusicSwitchSilencesMusicAtOnce) {
  // The test builds its own sound controller, so the switch has something to act on.
  auto* go = engine::GameObject::Create("SoundController");
  auto* sound = go->AddComponent<SoundController>();
  GameData::userData.isOffMusic = false;
  sound->SettingSound();
  EXPECT_TRUE(sound->isMusicOn);
  auto* settings = manager->LoadUI<UISetting>(UIKey::SETTING, true);
  ASSERT_NE(settings, nullptr);
  Seconds(0.4f);
  // The toggle is inverted: on means music off. It therefore starts off while music plays, and the
  // tap turns it on and silences the music.
  EXPECT_FALSE(settings->togleMusic->isOn);
  Tap(settings->gameObject(), "togleMusic");
  EXPECT_TRUE(GameData::userData.isOffMusic);
  EXPECT_FALSE(sound->isMusicOn);
  UserData stored = UserData::FromJsonText(engine::SettingsStore::Main().GetString(GameData::DATA_USER_KEY, "{}"));
  EXPECT_TRUE(stored.isOffMusic);
  // The handler takes the wanted state instead of flipping the current one, so repeating it is
  // harmless.
  settings->ClickToggleMusic(true);  // already off: nothing changes
  EXPECT_TRUE(GameData::userData.isOffMusic);
  // Taps must still work with game time stopped, and closing the settings has to set it running
  // again.
  engine::Time::timeScale = 0.f;  // paused by the pause button
  Tap(settings->gameObject(), "btClose");
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(ScreenTest, TooltipStaysTenUnitsInsideTheEdgeItWouldCross) {
  // The screen is 540 wide, so a tooltip centred at x = 530 would cross the right edge. At y =
  // 480, half of 960, it needs no vertical shift.
  manager->tooltips->Show("A long tooltip text", glm::vec3(530.f, 480.f, 0.f), engine::ui::TextAnchor::MiddleCenter);
  // The tooltip needs a few frames before it reports that it is placed.
  Frames(3);
  EXPECT_TRUE(manager->tooltips->isShowDone);
  auto* panel = manager->tooltips->bgText;
  float W = manager->tooltips->rectTransform->Size().x * 0.5f;
  // Positions count from the centre: half the canvas width, less half the panel, less the margin
  // of 10, puts the panel's right side 10 units inside the edge.
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, W - panel->sizeDelta.x * 0.5f - 10.f);
  EXPECT_NEAR(panel->anchoredPosition().y, 0.f, 1e-3);
  // Press and release both arrive within one frame, in the corner far from the panel, and that is
  // enough to dismiss the tooltip.
  engine::Input::PushPointer({engine::PointerPhase::Down, {10, 10}, 0});
  engine::Input::PushPointer({engine::PointerPhase::Up, {10, 10}, 0});
  Frames(1);
  Seconds(0.5f);
  EXPECT_FALSE(manager->tooltips->gameObject()->activeSelf());
}
