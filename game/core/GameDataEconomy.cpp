// Upgrades, rewards and shop unlocks: every change of gold and levels made through the hub.
#include <algorithm>

#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"

namespace {

void Post(EventID id) {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->PostEvent(id, bus);
}

// One upgrade attempt. A balance equal to the price is not enough; a refusal changes
// nothing but is still saved. A track at its cap is refused even for free: its stat would
// not grow, so the level (and the gold) would buy nothing.
bool Upgrade(double price, bool isNoGold, bool atMax, void (UserData::*uplevel)(int, double), EventID trackEvent) {
  UserData& u = GameData::userData;
  if (isNoGold) price = 0;
  const bool ok = !atMax && (isNoGold || price < u.gold);
  if (ok) {
    (u.*uplevel)(1, price);
    Post(trackEvent);
  }
  GameData::SaveDataUser();
  return ok;
}

void AddOwned(std::vector<int>& owned, int id) {
  if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
  GameData::SaveDataUser();
}

void AddVideo(std::map<int, int>& counts, int id) {
  ++counts[id];  // a new entry starts at 0, so the first video makes it 1
  GameData::SaveDataUser();
}

}  // namespace

bool GameData::UpgradeAtk(bool isNoGold) {
  return Upgrade(staticData().GetGoldATKToNextLevel(userData.levelAtkDamage), isNoGold,
                 staticData().IsMaxLevelAtk(userData.levelAtkDamage), &UserData::UplevelAtk,
                 EventID::UPGRADE_ATK);
}

bool GameData::UpgradeAtkSpeed() {
  return Upgrade(staticData().GetGoldATKSpeedToNextLevel(userData.levelAtkSpeed), false,
                 staticData().IsMaxLevelAtkSpeed(userData.levelAtkSpeed), &UserData::UplevelAtkSpeed,
                 EventID::UPGRADE_SPEED);
}

bool GameData::UpgradeCrit(bool isNoGold) {
  return Upgrade(staticData().GetGoldCritXToNextLevel(userData.levelCrit), isNoGold,
                 staticData().IsMaxLevelCritX(userData.levelCrit), &UserData::UplevelCrit,
                 EventID::UPDATE_CRIT);
}

bool GameData::UpgradeHp(bool isNoGold) {
  return Upgrade(staticData().GetGoldHpToNextLevel(userData.levelHp), isNoGold,
                 staticData().IsMaxLevelHp(userData.levelHp), &UserData::UplevelHp,
                 EventID::UPDATE_HP);
}

void GameData::ReceiveGiftBonus() {
  const float amount = GetGoldRewardBonusGift();
  userData.SetGoldChange(amount);
  userData.lastTimeReceiveRewardBonus = engine::DateTime::Now();
  SaveDataUser();
}

float GameData::GetGoldRewardBonusGift() {
  return staticData().GetQuantityRewardBonusGift(userData.levelCampaginComplete + 1);
}

int GameData::GetGoldBonusStage() {
  return static_cast<int>(staticData().GetQuantityRewardLevelCampagin(userData.levelCampaginComplete));
}

float GameData::GetGoldRewardMission() {
  return staticData().GetQuantityRewardMissionReward(userData.levelCampaginComplete + 1);
}

int GameData::GetGoldKillMonster() { return static_cast<int>(GetGoldBonusStage() * 0.02); }

void GameData::AddSkin(int id) { AddOwned(userData.listIdSkins, id); }
void GameData::AddHammer(int id) { AddOwned(userData.listIdHammers, id); }
void GameData::AddSword(int id) { AddOwned(userData.listIdSwords, id); }
void GameData::AddGlove(int id) { AddOwned(userData.listIdGlove, id); }
void GameData::AddVideoSkin(int id) { AddVideo(userData.dicDoingVideoSkin, id); }
void GameData::AddVideoHammer(int id) { AddVideo(userData.dicDoingVideoHammer, id); }
void GameData::AddVideoSword(int id) { AddVideo(userData.dicDoingVideoSword, id); }
void GameData::AddVideoGlove(int id) { AddVideo(userData.dicDoingVideoGlove, id); }
