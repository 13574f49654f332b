#pragma once
// The designer catalogues, loaded once from their resource folders and kept sorted by id,
// with the formulas that turn levels into prices and stage numbers into rewards.
// step(x) = x - 1 for x >= 2, else 0.
#include <vector>

#include "game/core/EnemyData.h"
#include "game/core/GameEnums.h"
#include "game/core/HeroData.h"
#include "game/core/MissionData.h"
#include "game/core/PowerUpData.h"
#include "game/core/RewardData.h"
#include "game/core/ShopData.h"
#include "game/core/WeaponData.h"

class StaticGameData {
 public:
  static constexpr const char* PATH_STATIC_HERO_DATA = "ScritpableObject/Units/Heroes";
  static constexpr const char* PATH_STATIC_EQUIPMENT = "ScritpableObject/Equipments";
  static constexpr const char* PATH_STATIC_ENEMY_DATA = "ScritpableObject/Units/Enemies";
  static constexpr const char* PATH_STATIC_REWARD = "ScritpableObject/Reward";
  static constexpr const char* PATH_STATIC_POWERUP = "ScritpableObject/PowerUp";
  static constexpr const char* PATH_STATIC_MISSION = "ScritpableObject/Missions";
  static constexpr const char* PATH_STATIC_SHOP_GLOVE = "ScritpableObject/Shop/Glove";
  static constexpr const char* PATH_STATIC_SHOP_HAMMER = "ScritpableObject/Shop/Hammer";
  static constexpr const char* PATH_STATIC_SHOP_SWORD = "ScritpableObject/Shop/Sword";
  static constexpr const char* PATH_STATIC_SHOP_SKIN = "ScritpableObject/Shop/Skin";

  std::vector<HeroData> dataHeroes;        // [0] stats and costs, [1] model
  std::vector<WeaponData> dataWeapon;      // by WeaponEnum
  std::vector<EnemyData> dataEnemies;      // by id, searched
  std::vector<RewardData> dataRewards;     // [0] only; file order
  std::vector<PowerUpData> powerUPs;       // by PowerUpID
  std::vector<MissionData> dataMissions;   // by TypeMisson
  std::vector<GloveShopData> dataGloves;   // by GloveID
  std::vector<HammerShopData> dataHammers; // by HammerID
  std::vector<SwordShopData> dataSwords;   // by SwordID
  std::vector<SkinShopData> dataSkins;     // by SkinID

  // Loads every catalogue not loaded yet (hero, weapon, enemy, reward, power-up, mission,
  // shop). Assets that fail to read are logged and skipped field by field; the start-up data
  // check is what refuses bad data.
  void LoadDataStatic();
  void LoadDataStaticHero();
  void LoadDataStaticWeapon();
  void LoadDataStaticEnemy();
  void LoadDataStaticReward();
  void LoadDataPowerUp();
  void LoadDataMission();
  void LoadDataShop();  // gloves, hammers, swords, skins

  // Upgrade prices: costBase + costGrowth x step(L)^n of hero entry 0, in single precision.
  double GetGoldATKToNextLevel(int curLevel) const;
  double GetGoldATKSpeedToNextLevel(int curLevel) const;
  double GetGoldCritXToNextLevel(int curLevel) const;
  double GetGoldHpToNextLevel(int curLevel) const;

  // True when the track of hero entry 0 has reached its cap at this level: its stat no longer
  // grows, so the track sells no more levels.
  bool IsMaxLevelAtk(int curLevel) const;
  bool IsMaxLevelAtkSpeed(int curLevel) const;
  bool IsMaxLevelCritX(int curLevel) const;
  bool IsMaxLevelHp(int curLevel) const;

  // base + growth x step(L) of hero entry 0.
  float GetBaseDamgeAtkHero(int curLevel) const;
  float GetBaseDamgeAtkSpeedHero(int curLevel) const;
  float GetBaseCritXHero(int curLevel) const;

  // The last entry with that id, or nullptr.
  const EnemyData* GetDataEnemy(EnemyID id) const;
  // khp x (maxHp + growth x step(level)) x (bonusEachTurn x turn + 1); 0 for a missing species.
  float GetHPEnemy(EnemyID id, int levelCamapgin, int turnSpawn) const;

  // R(C) = baseReward + growth x step(C)^kReward of reward entry 0.
  float GetQuantityRewardLevelCampagin(int campagin) const;
  float GetQuantityRewardBonusGift(int campagin) const;      // kgift x R(C)
  float GetQuantityRewardMissionReward(int campagin) const;  // kMission x R(C)

  // Checked access by enumeration value (std::out_of_range with the catalogue's name).
  const WeaponData& GetWeapon(WeaponEnum id) const;
  const PowerUpData& GetPowerUp(PowerUpID id) const;
  const MissionData& GetMission(int typeMission) const;
  const SkinShopData& GetSkin(int id) const;
  const HammerShopData& GetHammer(int id) const;
  const SwordShopData& GetSword(int id) const;
  const GloveShopData& GetGlove(int id) const;
  const HeroData& HeroStats() const;  // entry 0
  const HeroData& HeroModel() const;  // entry 1
  const RewardData& Reward() const;   // entry 0

  static int Step(int x) { return x >= 2 ? x - 1 : 0; }

 private:
  bool loadedHero_ = false, loadedWeapon_ = false, loadedEnemy_ = false, loadedReward_ = false,
       loadedPowerUp_ = false, loadedMission_ = false, loadedShop_ = false;
};
