/*
 * Turns catalogue JSON files into typed records. ReadFolder gathers the files of a folder across
 * the resource roots, parses each and hands it to a per-type reader, which fills a default-built
 * record through an AssetReader. Shared helpers read the parts that several records have in
 * common: stats, skills, modifiers and shop fields. Faults do not stop a read; they collect in the
 * caller's problems vector, so a returned record may be partly defaults and the caller has to look
 * at that vector to know.
 */
#include "game/core/StaticDataReader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/io/FieldCodec.h"
#include "engine/io/Resources.h"
#include "game/core/EnumNames.h"

namespace staticdata {
namespace {

using engine::Json;

// Reads one asset over the field codec: problems (file + field) are collected and the field
// keeps its default; members never looked up are reported when the reader goes (usually a
// misspelt field name).
class AssetReader {
 public:
  // The callback holds problems by reference, so the vector has to outlive this reader. Every
  // reader below keeps its AssetReader as a local, which meets that.
  AssetReader(const Json& j, const std::string& file, std::vector<DataProblem>& problems)
      : r_(j, file, [&problems](const engine::FieldProblem& p) { problems.push_back({p.file, p.field, p.why}); }) {
    r_.TrackUnknown();
  }
  // Reporting waits for destruction because only then have all lookups been made. In the readers
  // below that is the moment of return, so the caller sees the unknown members as soon as it has
  // the record.
  ~AssetReader() { r_.ReportUnknown(); }
  engine::FieldReader& operator*() { return r_; }

 private:
  engine::FieldReader r_;
};

// Hands the codec both converters, from name and from number, so E needs an EnumFromName and an
// EnumFromInt that accept it.
template <class E>
void Enum(engine::FieldReader& r, const std::string& key, E& out) {
  r.Enum(key, out, &EnumFromName<E>, &EnumFromInt<E>);
}

// Used as the element callback for both skill buffData and weapon modifiers, so a member added
// here is accepted in both places.
void ReadModifier(engine::FieldReader& r, StatsModifier& m) {
  Enum(r, "type", m.type);
  r("value", m.value);
}

void ReadStats(engine::FieldReader& r, BaseStats& s) {
  r("attack", s.attack);
  r("maxHp", s.maxHp);
  r("attackPerSecond", s.attackPerSecond);
  r("attackRange", s.attackRange);
  r("critRate", s.critRate);
  r("dashSpeed", s.dashSpeed);
  r("moveSpeed", s.moveSpeed);
  r("dashRange", s.dashRange);
  r("huntRange", s.huntRange);
}

// One template serves plain and weapon skills. The extra members are compiled and looked up for
// WeaponSKill alone; in a unit's skill they are never looked up.
template <class Skill>
void ReadSkill(engine::FieldReader& r, Skill& s) {
  r("skillName", s.skillName);
  r.Objects("buffData", s.buffData, ReadModifier);
  if constexpr (std::is_same_v<Skill, WeaponSKill>) {
    r("quantityRecoveySkill", s.quantityRecoveySkill);
    r("skillDuration", s.skillDuration);
    r("speedUpAtk", s.speedUpAtk);
    r("multiDamage", s.multiDamage);
  }
}

// Takes the base part of any shop record, so skins and weapon variants share these four members.
// The caller reads id and the path member itself.
void ReadShop(engine::FieldReader& r, ItemShopBaseData& d) {
  r("priceVideo", d.priceVideo);
  r("priceGold", d.priceGold);
  r("iconItem", d.iconItem);
  r("nameItem", d.nameItem);
}

// Fills the BaseUnitData part that heroes and enemies share. The stats sit in a nested baseStats
// object, not beside the unit's own members.
void ReadUnit(engine::FieldReader& r, BaseUnitData& u) {
  r.Object("baseStats", u.baseStats, ReadStats);
  r.Objects("skills", u.skills, ReadSkill<BaseSkillData>);
}

}  // namespace

// The strings are the JSON member names and have to match the asset files. A new HeroData field
// needs a line here: without one it keeps its code default and its member is reported as unknown.
// A file without timeMoveRoll, for example, gives 0.4.
HeroData ReadHero(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  HeroData h;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  r("id", h.id);
  r("model", h.model);
  ReadUnit(r, h);
  r("baseAtk", h.baseAtk);
  r("growthAtk", h.growthAtk);
  r("costBaseAtk", h.costBaseAtk);
  r("costGrowthAtk", h.costGrowthAtk);
  r("nATK", h.nATK);
  r("maxLevelNolimitAtk", h.maxLevelNolimitAtk);
  r("baseAtkSpeed", h.baseAtkSpeed);
  r("growthAtkSpeed", h.growthAtkSpeed);
  r("costBaseAtkSpeed", h.costBaseAtkSpeed);
  r("costGrowthAtkSpeed", h.costGrowthAtkSpeed);
  r("nATKSpeed", h.nATKSpeed);
  r("maxLevelNolimitAtkSpeed", h.maxLevelNolimitAtkSpeed);
  r("baseCritX", h.baseCritX);
  r("growthCritX", h.growthCritX);
  r("costBaseCritX", h.costBaseCritX);
  r("costGrowthCritX", h.costGrowthCritX);
  r("nCritX", h.nCritX);
  r("maxLevelNolimitCritX", h.maxLevelNolimitCritX);
  r("baseHp", h.baseHp);
  r("growthHp", h.growthHp);
  r("costBaseHp", h.costBaseHp);
  r("costGrowthHp", h.costGrowthHp);
  r("nHp", h.nHp);
  r("maxLevelNolimitHp", h.maxLevelNolimitHp);
  r("circlePartDefault", h.circlePartDefault);
  r("radiusCircleRateDefault", h.radiusCircleRateDefault);
  r("timeMoveRoll", h.timeMoveRoll);
  r("timeMoveDash", h.timeMoveDash);
  r("maxStepMoveCircle", h.maxStepMoveCircle);
  r("minStepMoveCircle", h.minStepMoveCircle);
  r("verticalRange", h.verticalRange);
  r("dashRange", h.dashRange);
  return h;
}

EnemyData ReadEnemy(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  EnemyData e;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  Enum(r, "id", e.id);
  ReadUnit(r, e);
  r("khp", e.khp);
  r("katk", e.katk);
  r("atkBase", e.atkBase);
  r("atkGrowth", e.atkGrowth);
  r("atkHoldEnemy", e.atkHoldEnemy);
  r("atkRangeEnemy", e.atkRangeEnemy);
  r("skillRangeEnemy", e.skillRangeEnemy);
  // Separate from baseStats.huntRange, which ReadUnit fills from the nested object; setting one
  // leaves the other unchanged.
  r("huntRange", e.huntRange);
  r("growth", e.growth);
  r("bonusEachTurn", e.bonusEachTurn);
  return e;
}

WeaponData ReadWeapon(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  WeaponData w;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  Enum(r, "id", w.id);
  r("nameWeapon", w.nameWeapon);
  r("rangeAttack", w.rangeAttack);
  r.Objects("modifiers", w.modifiers, ReadModifier);
  r("bgImage", w.bgImage);
  r.Objects("listsKill", w.listsKill, ReadSkill<WeaponSKill>);
  return w;
}

RewardData ReadReward(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  RewardData d;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  r("baseReward", d.baseReward);
  r("growth", d.growth);
  r("kReward", d.kReward);
  r("kMission", d.kMission);
  r("kgift", d.kgift);
  return d;
}

PowerUpData ReadPowerUp(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  PowerUpData d;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  Enum(r, "id", d.id);
  r("bonus", d.bonus);
  return d;
}

MissionData ReadMission(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  MissionData d;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  Enum(r, "typeMission", d.typeMission);
  r("quantityRequest", d.quantityRequest);
  r("description", d.description);
  return d;
}

SkinShopData ReadSkin(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  SkinShopData d;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  Enum(r, "id", d.id);
  ReadShop(r, d);
  r("skin", d.skin);
  return d;
}

namespace {
// Shared body for hammers, swords and gloves. T has to derive from ItemShopBaseData and have an
// enumeration id and a string model; the type of id selects the name table.
template <class T>
T ReadWeaponItem(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  T d;
  AssetReader asset(j, file, problems);
  engine::FieldReader& r = *asset;
  Enum(r, "id", d.id);
  ReadShop(r, d);
  r("model", d.model);
  return d;
}
}  // namespace

HammerShopData ReadHammer(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  return ReadWeaponItem<HammerShopData>(j, file, problems);
}
SwordShopData ReadSword(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  return ReadWeaponItem<SwordShopData>(j, file, problems);
}
GloveShopData ReadGlove(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  return ReadWeaponItem<GloveShopData>(j, file, problems);
}

// Works in two passes: first it maps each file name to one path over all the roots, then it parses
// the files in map order. The result therefore depends on names and root order, not on the order
// in which the file system lists entries.
template <class T>
std::vector<ReadAsset<T>> ReadFolder(const std::string& folder,
                                     T (*read)(const Json&, const std::string&, std::vector<DataProblem>&),
                                     std::vector<DataProblem>& problems) {
  namespace fs = std::filesystem;
  // Same lookup as the resource loader: every root, the first root's file wins for a name.
  std::map<std::string, std::string> files;
  // A rejected folder path gives an empty result and adds no problem.
  if (engine::Resources::IsSafePath(folder)) {
    for (const auto& root : engine::Resources::Roots()) {
      std::error_code ec;
      fs::path dir = fs::path(root) / folder;
      // A root without this folder is normal, since a root may hold only part of the catalogue.
      if (!fs::is_directory(dir, ec)) continue;
      for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // emplace leaves an existing key alone, which is what lets the first root win. Keys sort
        // as text, so "10" comes before "2".
        files.emplace(entry.path().stem().string(), entry.path().string());
      }
    }
  }
  std::vector<ReadAsset<T>> out;
  for (const auto& [name, path] : files) {
    // Reports name the asset by folder and file name, whichever root supplied it.
    const std::string file = folder + "/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
      j = Json::parse(ss.str());
    } catch (const std::exception& e) {
      problems.push_back({file, "", std::string("is not valid JSON: ") + e.what()});
      // One broken file costs only its own record; the remaining files are still read.
      continue;
    }
    // The record is kept even when read adds problems, with defaults in the faulty fields.
    out.push_back({file, read(j, file, problems)});
  }
  return out;
}

// The body of ReadFolder is in this source file, so other source files can link only against the
// types instantiated here. A new record type needs its own line in the list below.
#define TS_READ_FOLDER(T)                                                                                  \
  template std::vector<ReadAsset<T>> ReadFolder<T>(                                                        \
      const std::string&, T (*)(const Json&, const std::string&, std::vector<DataProblem>&), std::vector<DataProblem>&);
TS_READ_FOLDER(HeroData)
TS_READ_FOLDER(EnemyData)
TS_READ_FOLDER(WeaponData)
TS_READ_FOLDER(RewardData)
TS_READ_FOLDER(PowerUpData)
TS_READ_FOLDER(MissionData)
TS_READ_FOLDER(SkinShopData)
TS_READ_FOLDER(HammerShopData)
TS_READ_FOLDER(SwordShopData)
TS_READ_FOLDER(GloveShopData)
#undef TS_READ_FOLDER

}  // namespace staticdata
