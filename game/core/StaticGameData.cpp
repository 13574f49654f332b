/*
 * Loads the designer catalogues once each and answers questions about prices, stats, enemy health
 * and rewards from them. Each load reads a folder and, except for rewards, sorts the records by
 * id; most getters then use an id directly as a position in the sorted vector. Loading has to come
 * before any query: an empty catalogue makes the positional getters throw, while an enemy lookup
 * returns null. Hero formulas all draw on the first hero record and reward formulas on the first
 * reward record.
 */
#include "game/core/StaticGameData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/io/Log.h"
#include "engine/math/DetMath.h"
#include "game/core/StaticDataReader.h"

namespace {

// Reads a folder into a catalogue. A fault in an asset is logged and that field keeps its
// default; refusing bad data is the start-up check's job, not the loader's.
template <class T>
std::vector<T> LoadFolder(const char* folder,
                          T (*read)(const engine::Json&, const std::string&, std::vector<DataProblem>&)) {
  std::vector<DataProblem> problems;
  auto assets = staticdata::ReadFolder<T>(folder, read, problems);
  for (const DataProblem& p : problems) engine::log::Errorf("static data: {}", p.ToString());
  std::vector<T> out;
  out.reserve(assets.size());
  for (auto& a : assets) out.push_back(std::move(a.record));
  return out;
}

// Stability matters when two records share a key: they stay in file-name order, which decides the
// enemy that GetDataEnemy returns.
template <class T, class Key>
void SortStable(std::vector<T>& v, Key key) {
  std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
}

// Single-precision cost curve: costBase + costGrowth x step(L)^n.
double Cost(int costBase, int costGrowth, int n, int level) {
  // With base 100, growth 50, n = 2 and a step of 3 the price is 100 + 50 x 9 = 550.
  const float s = static_cast<float>(StaticGameData::Step(level));
  const float price =
      static_cast<float>(costBase) + static_cast<float>(costGrowth) * engine::detmath::Pow(s, static_cast<float>(n));
  // The sum is already rounded to float before it is widened. Computing in double would change
  // large prices, as a float holds every whole number only up to 16,777,216.
  return static_cast<double>(price);
}

// Looks up by position, not by id. The returned reference points into the vector and lasts only
// until that vector is changed.
template <class T>
const T& At(const std::vector<T>& v, int index, const char* catalogue) {
  if (index < 0 || static_cast<size_t>(index) >= v.size())
    throw std::out_of_range(std::string(catalogue) + " has no entry " + std::to_string(index) + " (it holds " +
                            std::to_string(v.size()) + ")");
  return v[static_cast<size_t>(index)];
}

}  // namespace

// Each loader has its own flag, so calling this again, or after a single loader has run, reads
// nothing twice.
void StaticGameData::LoadDataStatic() {
  LoadDataStaticHero();
  LoadDataStaticWeapon();
  LoadDataStaticEnemy();
  LoadDataStaticReward();
  LoadDataPowerUp();
  LoadDataMission();
  LoadDataShop();
}

void StaticGameData::LoadDataStaticHero() {
  if (loadedHero_) return;
  // Set before reading, so a folder that yields no records is not read again either.
  loadedHero_ = true;
  dataHeroes = LoadFolder<HeroData>(PATH_STATIC_HERO_DATA, staticdata::ReadHero);
  // Order gives the records their roles: the lowest id becomes HeroStats and the next one
  // HeroModel.
  SortStable(dataHeroes, [](const HeroData& d) { return d.id; });
}

void StaticGameData::LoadDataStaticWeapon() {
  if (loadedWeapon_) return;
  loadedWeapon_ = true;
  dataWeapon = LoadFolder<WeaponData>(PATH_STATIC_EQUIPMENT, staticdata::ReadWeapon);
  // GetWeapon uses the id's number as the position, so ids have to run 0, 1, 2 without gaps or
  // duplicates. With ids 0, 1 and 3, the last would sit at position 2.
  SortStable(dataWeapon, [](const WeaponData& d) { return static_cast<int>(d.id); });
}

void StaticGameData::LoadDataStaticEnemy() {
  if (loadedEnemy_) return;
  loadedEnemy_ = true;
  dataEnemies = LoadFolder<EnemyData>(PATH_STATIC_ENEMY_DATA, staticdata::ReadEnemy);
  SortStable(dataEnemies, [](const EnemyData& d) { return static_cast<int>(d.id); });
}

// Rewards have no id and stay in file-name order; Reward() uses the first file.
void StaticGameData::LoadDataStaticReward() {
  if (loadedReward_) return;
  loadedReward_ = true;
  dataRewards = LoadFolder<RewardData>(PATH_STATIC_REWARD, staticdata::ReadReward);
}

void StaticGameData::LoadDataPowerUp() {
  if (loadedPowerUp_) return;
  loadedPowerUp_ = true;
  powerUPs = LoadFolder<PowerUpData>(PATH_STATIC_POWERUP, staticdata::ReadPowerUp);
  SortStable(powerUPs, [](const PowerUpData& d) { return static_cast<int>(d.id); });
}

void StaticGameData::LoadDataMission() {
  if (loadedMission_) return;
  loadedMission_ = true;
  dataMissions = LoadFolder<MissionData>(PATH_STATIC_MISSION, staticdata::ReadMission);
  // Missions need one record per kind, numbered from 0 without gaps: GenerateMision stores a
  // position in this vector, while UpdateMission compares that number with a kind.
  SortStable(dataMissions, [](const MissionData& d) { return static_cast<int>(d.typeMission); });
}

// One flag covers all four shop catalogues, so they load together or not at all.
void StaticGameData::LoadDataShop() {
  if (loadedShop_) return;
  loadedShop_ = true;
  dataGloves = LoadFolder<GloveShopData>(PATH_STATIC_SHOP_GLOVE, staticdata::ReadGlove);
  SortStable(dataGloves, [](const GloveShopData& d) { return static_cast<int>(d.id); });
  dataHammers = LoadFolder<HammerShopData>(PATH_STATIC_SHOP_HAMMER, staticdata::ReadHammer);
  SortStable(dataHammers, [](const HammerShopData& d) { return static_cast<int>(d.id); });
  dataSwords = LoadFolder<SwordShopData>(PATH_STATIC_SHOP_SWORD, staticdata::ReadSword);
  SortStable(dataSwords, [](const SwordShopData& d) { return static_cast<int>(d.id); });
  dataSkins = LoadFolder<SkinShopData>(PATH_STATIC_SHOP_SKIN, staticdata::ReadSkin);
  SortStable(dataSkins, [](const SkinShopData& d) { return static_cast<int>(d.id); });
}

// The cap plays no part in the price: a track at its cap still gets one. IsMaxLevelAtk is the
// separate test for that, and the other three tracks work the same way.
double StaticGameData::GetGoldATKToNextLevel(int curLevel) const {
  const HeroData& h = HeroStats();
  return Cost(h.costBaseAtk, h.costGrowthAtk, h.nATK, curLevel);
}
double StaticGameData::GetGoldATKSpeedToNextLevel(int curLevel) const {
  const HeroData& h = HeroStats();
  return Cost(h.costBaseAtkSpeed, h.costGrowthAtkSpeed, h.nATKSpeed, curLevel);
}
double StaticGameData::GetGoldCritXToNextLevel(int curLevel) const {
  const HeroData& h = HeroStats();
  return Cost(h.costBaseCritX, h.costGrowthCritX, h.nCritX, curLevel);
}
double StaticGameData::GetGoldHpToNextLevel(int curLevel) const {
  const HeroData& h = HeroStats();
  return Cost(h.costBaseHp, h.costGrowthHp, h.nHp, curLevel);
}

// With a cap of 10, level 9 gives false and level 10 true; a cap of 0 gives false at every level.
bool StaticGameData::IsMaxLevelAtk(int curLevel) const {
  return HeroData::IsAtCap(curLevel, HeroStats().maxLevelNolimitAtk);
}
bool StaticGameData::IsMaxLevelAtkSpeed(int curLevel) const {
  return HeroData::IsAtCap(curLevel, HeroStats().maxLevelNolimitAtkSpeed);
}
bool StaticGameData::IsMaxLevelCritX(int curLevel) const {
  return HeroData::IsAtCap(curLevel, HeroStats().maxLevelNolimitCritX);
}
bool StaticGameData::IsMaxLevelHp(int curLevel) const {
  return HeroData::IsAtCap(curLevel, HeroStats().maxLevelNolimitHp);
}

// The growth ignores maxLevelNolimitAtk. Base 10 and growth 2 at a step of 3 give 16.
float StaticGameData::GetBaseDamgeAtkHero(int curLevel) const {
  const HeroData& h = HeroStats();
  return h.baseAtk + h.growthAtk * static_cast<float>(Step(curLevel));
}
float StaticGameData::GetBaseDamgeAtkSpeedHero(int curLevel) const {
  const HeroData& h = HeroStats();
  return h.baseAtkSpeed + h.growthAtkSpeed * static_cast<float>(Step(curLevel));
}
float StaticGameData::GetBaseCritXHero(int curLevel) const {
  const HeroData& h = HeroStats();
  return h.baseCritX + h.growthCritX * static_cast<float>(Step(curLevel));
}

// Searches by id, so gaps in the enemy ids do no harm. The pointer leads into dataEnemies, and
// null means no such enemy.
const EnemyData* StaticGameData::GetDataEnemy(EnemyID id) const {
  const EnemyData* found = nullptr;
  for (const EnemyData& e : dataEnemies)
    if (e.id == id) found = &e;  // the last one wins
  return found;
}

float StaticGameData::GetHPEnemy(EnemyID id, int levelCamapgin, int turnSpawn) const {
  const EnemyData* e = GetDataEnemy(id);
  if (!e) {
    engine::log::Errorf("NotFind Data ENEMY");
    return 0.f;
  }
  // Campaign growth is added to the base health, then khp and the turn bonus multiply the sum.
  // With khp 2, maxHp 100, growth 10, step 3, bonusEachTurn 0.1 and turn 2: 2 x 130 x 1.2 = 312.
  // Turn 0 leaves the bonus factor at 1.
  return e->khp * (e->baseStats.maxHp + e->growth * static_cast<float>(Step(levelCamapgin))) *
         (e->bonusEachTurn * static_cast<float>(turnSpawn) + 1.f);
}

// With the RewardData defaults a step of 3 gives 150 + 100 x 3^2 = 1050. The gift is then 20 times
// that, 21000, and the mission reward 3 times, 3150.
float StaticGameData::GetQuantityRewardLevelCampagin(int campagin) const {
  const RewardData& r = Reward();
  return r.baseReward + r.growth * engine::detmath::Pow(static_cast<float>(Step(campagin)), r.kReward);
}
float StaticGameData::GetQuantityRewardBonusGift(int campagin) const {
  return Reward().kgift * GetQuantityRewardLevelCampagin(campagin);
}
float StaticGameData::GetQuantityRewardMissionReward(int campagin) const {
  return Reward().kMission * GetQuantityRewardLevelCampagin(campagin);
}

const WeaponData& StaticGameData::GetWeapon(WeaponEnum id) const {
  return At(dataWeapon, static_cast<int>(id), "the weapon catalogue");
}
// Relies on the same gapless numbering from 0 as the weapons.
const PowerUpData& StaticGameData::GetPowerUp(PowerUpID id) const {
  return At(powerUPs, static_cast<int>(id), "the power-up catalogue");
}
const MissionData& StaticGameData::GetMission(int typeMission) const {
  return At(dataMissions, typeMission, "the mission catalogue");
}
// The shop getters take a position in id order and throw when it is out of range.
const SkinShopData& StaticGameData::GetSkin(int id) const { return At(dataSkins, id, "the skin shop"); }
const HammerShopData& StaticGameData::GetHammer(int id) const { return At(dataHammers, id, "the hammer shop"); }
const SwordShopData& StaticGameData::GetSword(int id) const { return At(dataSwords, id, "the sword shop"); }
const GloveShopData& StaticGameData::GetGlove(int id) const { return At(dataGloves, id, "the glove shop"); }
const HeroData& StaticGameData::HeroStats() const { return At(dataHeroes, 0, "the hero catalogue"); }
// Needs at least two hero records; with only one, HeroStats works but this throws.
const HeroData& StaticGameData::HeroModel() const { return At(dataHeroes, 1, "the hero catalogue"); }
const RewardData& StaticGameData::Reward() const { return At(dataRewards, 0, "the reward catalogue"); }
