/*
 * Reads the designer catalogues, runs the matching checks over their records and gathers the
 * faults in one list. ValidateStaticData drives it: for a folder it first reads the files, then
 * hands the records to the Checker method for that catalogue. Those methods lean on small helpers
 * for numbers, paths and ids, which append a DataProblem and carry on, so one run can report many
 * faults at once. Prefab faults are appended last, and Describe turns the finished list into text.
 */
#include "game/core/DataValidator.h"

#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/io/Resources.h"
#include "game/core/EnumNames.h"
#include "game/core/StaticDataReader.h"
#include "game/core/StaticGameData.h"

namespace DataValidator {
namespace {

using staticdata::ReadAsset;

// Stage and turn at which Enemies estimates hit points: growth counts kFarStage - 1 = 999 times,
// since stage 1 has none, and the turn bonus counts 49 times.
constexpr int kFarStage = 1000;        // a stage a long campaign reaches
constexpr int kFarTurn = 49;           // the last turn a stage may have
constexpr double kMaxMonsterHp = 1e12;  // far inside float range; a hero's blows still count

// No check returns a verdict; the outcome is read from problems, which stays empty as long as
// nothing was found.
class Checker {
 public:
  // ValidateStaticData passes this same vector to the folder readers, so faults stand in the order
  // they were met.
  std::vector<DataProblem> problems;

  void Add(const std::string& file, const std::string& field, const std::string& why) {
    problems.push_back({file, field, why});
  }

  // Indexed catalogues: the asset for value v must sit at position v after sorting, so each
  // value 0..count-1 needs exactly one asset.
  template <class T, class E, class GetId>
  void OnePerValue(const std::string& folder, const std::vector<ReadAsset<T>>& assets, int count, const char* idField,
                   GetId getId) {
    // Groups file names by id. With count 3 and ids 0, 0 and 2, value 0 is reported as several,
    // value 1 as missing, and 2 passes.
    std::map<int, std::vector<std::string>> files;
    for (const auto& a : assets) files[static_cast<int>(getId(a.record))].push_back(a.file);
    for (int v = 0; v < count; ++v) {
      const char* name = EnumToName(static_cast<E>(v));
      // EnumToName gives null for a value without a table entry, and a std::string must not be
      // built from null.
      const std::string label = std::string(name ? name : "?") + " (" + std::to_string(v) + ")";
      auto it = files.find(v);
      if (it == files.end()) {
        Add(folder, idField, "no asset for " + label + "; the catalogue needs one asset per value from 0");
      } else if (it->second.size() > 1) {
        // Two assets for 0 would put the one for 1 at position 2.
        Add(folder, idField, "several assets for " + label + ": " + Join(it->second) + "; positions would shift");
      }
    }
  }

  static std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
  }

  // Numbers past float range read as infinity, which passes every sign check.
  void Positive(const std::string& file, const std::string& field, float v, const char* why = "must be positive") {
    // The else keeps it to one problem per value. Zero fails here, while NotNegative lets it
    // through.
    if (!std::isfinite(v)) Add(file, field, "is too large (" + Num(v) + ")");
    else if (!(v > 0.f)) Add(file, field, std::string(why) + " (is " + Num(v) + ")");
  }
  void NotNegative(const std::string& file, const std::string& field, float v, const char* why) {
    if (!std::isfinite(v)) Add(file, field, "is too large (" + Num(v) + ")");
    else if (!(v >= 0.f)) Add(file, field, std::string(why) + " (is " + Num(v) + ")");
  }
  void NotEmpty(const std::string& file, const std::string& field, const std::string& v, const char* why) {
    if (v.empty()) Add(file, field, why);
  }
  // A prefab or material the game instantiates or loads by this path: missing, it would
  // fail only when a battle or the shop reaches it.
  void Exists(const std::string& file, const std::string& field, const std::string& path, const char* why) {
    // An unset path gets the caller's reason, which says what the asset is for, instead of a
    // search for an empty name.
    if (path.empty()) return Add(file, field, why);
    // Tested before FindFile, so a refused path is never looked up.
    if (!engine::Resources::IsSafePath(path))
      return Add(file, field, "\"" + path + "\" is not a resource path inside the data folder");
    if (!engine::Resources::FindFile(path)) Add(file, field, "no asset \"" + path + "\" in the data folders");
  }
  // std::to_string prints six decimals: 2.5 gives "2.500000", trimmed to "2.5", and 3 becomes "3."
  // until the dot goes too. The zeros of 100 stay because the dot stops the loop.
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  // Like Exists, but hands FindFile its own list of endings, so an icon path may leave out .png or
  // .jpg.
  void Picture(const std::string& file, const std::string& field, const std::string& path, const char* why) {
    if (path.empty()) return Add(file, field, why);
    if (!engine::Resources::IsSafePath(path))
      return Add(file, field, "\"" + path + "\" is not a resource path inside the data folder");
    if (!engine::Resources::FindFile(path, {".png", ".jpg", ""}))
      Add(file, field, "no picture \"" + path + "\" (.png) in the data folders");
  }

  // Checks the price numbers of one hero upgrade. Zero passes for both; the member names come from
  // the caller so that the problem points at the right field.
  void Track(const std::string& file, const char* costBaseName, int costBase, const char* nName, int n) {
    if (costBase < 0) Add(file, costBaseName, "a price cannot be negative");
    // step(1) = 0 and 0 raised to a negative power is infinite: level 1 would cost forever.
    if (n < 0) Add(file, nName, "the cost exponent must be 0 or more (a negative one makes the level-1 price infinite)");
  }

  // Heroes are taken by position after sorting by id: entry 0 for its numbers, entry 1 for its
  // model. Each is checked for that role only.
  void Heroes(const std::vector<ReadAsset<HeroData>>& heroes) {
    const std::string folder = StaticGameData::PATH_STATIC_HERO_DATA;
    if (heroes.size() < 2) {
      Add(folder, "", "needs at least two hero assets (entry 0: stats and costs, entry 1: model); has " +
                          std::to_string(heroes.size()));
    }
    // Sorting pointers leaves the const input untouched; they stay valid because heroes outlives
    // this call.
    std::vector<const ReadAsset<HeroData>*> sorted;
    for (const auto& h : heroes) sorted.push_back(&h);
    // Stable, so heroes with equal ids keep the order in which they were read.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->record.id < b->record.id; });
    if (!sorted.empty()) {
      const HeroData& h = sorted[0]->record;
      const std::string& f = sorted[0]->file;
      Positive(f, "baseAtk", h.baseAtk);
      Positive(f, "baseHp", h.baseHp);
      // Attack speed divides the swing time: it must stay above 0 at every level.
      Positive(f, "baseAtkSpeed", h.baseAtkSpeed, "attack speed must be positive");
      // A cap of 0 or less counts as no cap, so any negative growth is refused there. With a real
      // cap, the speed at the cap level must still be above 0.
      if (h.growthAtkSpeed < 0.f) {
        if (h.maxLevelNolimitAtkSpeed <= 0)
          Add(f, "growthAtkSpeed", "a negative growth with no level cap drives attack speed to 0 and below");
        else if (!(h.GetAtkSpeed(h.maxLevelNolimitAtkSpeed) > 0.f))
          Add(f, "growthAtkSpeed", "attack speed reaches 0 before the level cap");
      }
      Positive(f, "baseStats.attackPerSecond", h.baseStats.attackPerSecond, "the swing time must be positive");
      Positive(f, "timeMoveRoll", h.timeMoveRoll);
      Positive(f, "timeMoveDash", h.timeMoveDash);
      Positive(f, "dashRange", h.dashRange);
      Positive(f, "verticalRange", h.verticalRange);
      Track(f, "costBaseAtk", h.costBaseAtk, "nATK", h.nATK);
      Track(f, "costBaseAtkSpeed", h.costBaseAtkSpeed, "nATKSpeed", h.nATKSpeed);
      Track(f, "costBaseCritX", h.costBaseCritX, "nCritX", h.nCritX);
      Track(f, "costBaseHp", h.costBaseHp, "nHp", h.nHp);
    }
    // With fewer than two heroes the shortage is already reported, and sorted[1] would not exist.
    if (sorted.size() >= 2) Exists(sorted[1]->file, "model", sorted[1]->record.model, "entry 1 supplies the hero model");
  }

  void Weapons(const std::vector<ReadAsset<WeaponData>>& weapons) {
    OnePerValue<WeaponData, WeaponEnum>(StaticGameData::PATH_STATIC_EQUIPMENT, weapons, kWeaponCount, "id",
                                        [](const WeaponData& w) { return w.id; });
    for (const auto& w : weapons) Positive(w.file, "rangeAttack", w.record.rangeAttack);
  }

  // Species are matched against kAllEnemyIds, not by counting from 0. A missing species has no
  // file of its own to blame, so that first pass names the folder; the second pass names the file.
  void Enemies(const std::vector<ReadAsset<EnemyData>>& enemies) {
    const std::string folder = StaticGameData::PATH_STATIC_ENEMY_DATA;
    std::map<EnemyID, std::vector<std::string>> files;
    for (const auto& a : enemies) files[a.record.id].push_back(a.file);
    for (EnemyID id : kAllEnemyIds) {
      auto it = files.find(id);
      const std::string label = std::string(ToString(id)) + " (" + std::to_string(static_cast<int>(id)) + ")";
      if (it == files.end())
        Add(folder, "id", "no asset for " + label + "; stages cannot spawn it");
      else if (it->second.size() > 1)
        Add(folder, "id", "several assets for " + label + ": " + Join(it->second) + "; only the last would be used");
    }
    for (const auto& a : enemies) {
      const EnemyData& e = a.record;
      const std::string& f = a.file;
      // NONE gets this single problem and skips the rest, since the skill count below depends on a
      // real species.
      if (e.id == EnemyID::NONE) {
        Add(f, "id", "NONE is not a species");
        continue;
      }
      // A boss needs 3 entries per array and any other species 1, so a boss with 2 hold times
      // reads "has 2, needs 3 entries (one per skill of a boss)".
      const size_t skills = static_cast<size_t>(EnemyData::SkillCount(e.id));
      const std::string need = std::to_string(skills) + (skills == 1 ? " entry" : " entries") + " (one per skill of " +
                               (IsBoss(e.id) ? "a boss" : "a species") + ")";
      if (e.atkHoldEnemy.size() < skills)
        Add(f, "atkHoldEnemy", "has " + std::to_string(e.atkHoldEnemy.size()) + ", needs " + need);
      if (e.atkRangeEnemy.size() < skills)
        Add(f, "atkRangeEnemy", "has " + std::to_string(e.atkRangeEnemy.size()) + ", needs " + need);
      if (e.skillRangeEnemy.size() < skills)
        Add(f, "skillRangeEnemy", "has " + std::to_string(e.skillRangeEnemy.size()) + ", needs " + need);
      // Bounded by both lengths: a short array, reported above, is not read past its end, and
      // entries beyond the skill count are ignored.
      for (size_t i = 0; i < e.atkHoldEnemy.size() && i < skills; ++i) {
        // The warning zone fades over hold - 0.3 s.
        if (!(e.atkHoldEnemy[i] >= 0.3f))
          Add(f, "atkHoldEnemy[" + std::to_string(i) + "]",
              "the warning must be held at least 0.3 s (is " + Num(e.atkHoldEnemy[i]) + ")");
      }
      for (size_t i = 0; i < e.atkRangeEnemy.size() && i < skills; ++i)
        Positive(f, "atkRangeEnemy[" + std::to_string(i) + "]", e.atkRangeEnemy[i]);
      Positive(f, "baseStats.attackPerSecond", e.baseStats.attackPerSecond,
               "the pause between attacks must be positive");
      Positive(f, "baseStats.maxHp", e.baseStats.maxHp);
      // Zero passes, so a species that does not move is allowed.
      NotNegative(f, "baseStats.moveSpeed", e.baseStats.moveSpeed, "a speed cannot be negative");
      Positive(f, "khp", e.khp);
      Positive(f, "katk", e.katk);
      Positive(f, "huntRange", e.huntRange);
      NotNegative(f, "growth", e.growth, "hit points cannot shrink with the stage");
      NotNegative(f, "bonusEachTurn", e.bonusEachTurn, "later turns cannot be weaker");
      // A monster whose hit points leave float range (or reach it) can never be killed, and
      // its stage never ends: bounded at a far stage's last turn.
      const double farHp = static_cast<double>(e.khp) * (e.baseStats.maxHp + e.growth * (kFarStage - 1.0)) *
                           (e.bonusEachTurn * (kFarTurn) + 1.0);
      // With khp 1, maxHp 100, growth 50 and bonusEachTurn 0.15, farHp is (100 + 50 * 999) * (0.15
      // * 49 + 1) = 50050 * 8.35, about 418,000, far below the limit. Inputs that are not finite
      // are left out because the checks above have reported them; the negated comparison also
      // refuses a NaN result.
      if (std::isfinite(e.khp) && std::isfinite(e.baseStats.maxHp) && std::isfinite(e.growth) &&
          std::isfinite(e.bonusEachTurn) && !(farHp <= kMaxMonsterHp))
        Add(f, "baseStats.maxHp", "hit points reach " + fmt::format("{:.3g}", farHp) + " at stage " +
                                      std::to_string(kFarStage) + "; a monster has at most " +
                                      fmt::format("{:.0e}", kMaxMonsterHp) + " (khp, maxHp, growth, bonusEachTurn)");
    }
  }

  void Rewards(const std::vector<ReadAsset<RewardData>>& rewards) {
    // Must return here, because rewards[0] is read next.
    if (rewards.empty()) {
      Add(StaticGameData::PATH_STATIC_REWARD, "", "needs one reward asset");
      return;
    }
    // The first asset read is the one checked; further ones are passed over.
    const RewardData& r = rewards[0].record;
    const std::string& f = rewards[0].file;
    Positive(f, "baseReward", r.baseReward);
    NotNegative(f, "growth", r.growth, "rewards cannot shrink with the stage");
    NotNegative(f, "kReward", r.kReward, "the exponent must be 0 or more (a negative one makes R(1) infinite)");
    Positive(f, "kMission", r.kMission);
    Positive(f, "kgift", r.kgift);
  }

  // Works on the assets as read, so a duplicate is reported for its id and still has its bonus
  // tested.
  void PowerUps(const std::vector<ReadAsset<PowerUpData>>& ups) {
    OnePerValue<PowerUpData, PowerUpID>(StaticGameData::PATH_STATIC_POWERUP, ups, kPowerUpCount, "id",
                                        [](const PowerUpData& p) { return p.id; });
    for (const auto& p : ups) Positive(p.file, "bonus", p.record.bonus);
  }

  // typeMission plays the part that id has in the other catalogues, so OnePerValue is told that
  // name for its problems.
  void Missions(const std::vector<ReadAsset<MissionData>>& missions) {
    OnePerValue<MissionData, TypeMisson>(StaticGameData::PATH_STATIC_MISSION, missions, kMissionKindCount,
                                         "typeMission", [](const MissionData& m) { return m.typeMission; });
    for (const auto& m : missions) {
      if (m.record.quantityRequest <= 0)
        Add(m.file, "quantityRequest", "must be at least 1 (is " + std::to_string(m.record.quantityRequest) + ")");
      NotEmpty(m.file, "description", m.record.description, "the missions screen shows this text");
    }
  }

  // Serves the glove, hammer, sword and skin catalogues. E appears in no parameter and cannot be
  // deduced, so callers must name both types.
  template <class T, class E>
  void Shop(const char* folder, const std::vector<ReadAsset<T>>& items, int count) {
    OnePerValue<T, E>(folder, items, count, "id", [](const T& t) { return t.id; });
    for (const auto& it : items) {
      if (it.record.priceVideo < 0) Add(it.file, "priceVideo", "cannot be negative");
      Picture(it.file, "iconItem", it.record.iconItem, "the shop shows this picture");
      // The branch not taken is dropped at compile time; with a plain if, each item type would
      // need both a skin and a model member.
      if constexpr (std::is_same_v<T, SkinShopData>)
        Exists(it.file, "skin", it.record.skin, "the material of the hero body is needed");
      else
        Exists(it.file, "model", it.record.model, "the weapon model is needed");
    }
  }
};

}  // namespace

// Each ReadFolder call is an argument, so it finishes before its check starts, and a folder's
// reading faults stand ahead of those the check adds.
std::vector<DataProblem> ValidateStaticData() {
  using namespace staticdata;
  Checker c;
  // A reference, not a copy: readers and checks must append to the same vector.
  auto& p = c.problems;
  c.Heroes(ReadFolder<HeroData>(StaticGameData::PATH_STATIC_HERO_DATA, ReadHero, p));
  c.Weapons(ReadFolder<WeaponData>(StaticGameData::PATH_STATIC_EQUIPMENT, ReadWeapon, p));
  c.Enemies(ReadFolder<EnemyData>(StaticGameData::PATH_STATIC_ENEMY_DATA, ReadEnemy, p));
  c.Rewards(ReadFolder<RewardData>(StaticGameData::PATH_STATIC_REWARD, ReadReward, p));
  c.PowerUps(ReadFolder<PowerUpData>(StaticGameData::PATH_STATIC_POWERUP, ReadPowerUp, p));
  c.Missions(ReadFolder<MissionData>(StaticGameData::PATH_STATIC_MISSION, ReadMission, p));
  c.Shop<GloveShopData, GloveID>(StaticGameData::PATH_STATIC_SHOP_GLOVE,
                                 ReadFolder<GloveShopData>(StaticGameData::PATH_STATIC_SHOP_GLOVE, ReadGlove, p),
                                 kGloveCount);
  c.Shop<HammerShopData, HammerID>(StaticGameData::PATH_STATIC_SHOP_HAMMER,
                                   ReadFolder<HammerShopData>(StaticGameData::PATH_STATIC_SHOP_HAMMER, ReadHammer, p),
                                   kHammerCount);
  c.Shop<SwordShopData, SwordID>(StaticGameData::PATH_STATIC_SHOP_SWORD,
                                 ReadFolder<SwordShopData>(StaticGameData::PATH_STATIC_SHOP_SWORD, ReadSword, p),
                                 kSwordCount);
  c.Shop<SkinShopData, SkinID>(StaticGameData::PATH_STATIC_SHOP_SKIN,
                               ReadFolder<SkinShopData>(StaticGameData::PATH_STATIC_SHOP_SKIN, ReadSkin, p),
                               kSkinCount);
  // Prefab parts are checked separately and copied in here, so their problems follow those of the
  // catalogues.
  auto parts = ValidatePrefabParts();
  p.insert(p.end(), parts.begin(), parts.end());
  return p;
}

// An empty list gives an empty string; otherwise each problem ends with a line break, the last one
// too.
std::string Describe(const std::vector<DataProblem>& problems) {
  std::string s;
  for (const auto& p : problems) s += p.ToString() + "\n";
  return s;
}

}  // namespace DataValidator
