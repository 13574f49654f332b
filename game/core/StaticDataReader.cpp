#include "game/core/StaticDataReader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/io/Resources.h"
#include "game/core/EnumNames.h"

namespace staticdata {
namespace {

using engine::Json;

// Reads the members of one JSON object into record fields, remembering which members it
// consumed so that the rest can be reported as unknown (usually a misspelt field name).
class ObjectReader {
 public:
  ObjectReader(const Json& j, const std::string& file, std::string prefix, std::vector<DataProblem>& problems)
      : j_(j), file_(file), prefix_(std::move(prefix)), problems_(problems) {
    if (!j_.is_object()) {
      Problem("", "must be a JSON object");
      valid_ = false;
    }
  }
  ~ObjectReader() {
    if (!valid_) return;
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      const std::string& k = it.key();
      if (!k.empty() && k[0] == '_') continue;  // designer comment
      if (!used_.count(k)) Problem(k, "unknown member (misspelt field name?)");
    }
  }

  void Problem(const std::string& key, const std::string& why) {
    std::string field = prefix_;
    if (!key.empty()) field += (field.empty() || key[0] == '[' ? "" : ".") + key;
    problems_.push_back({file_, field, why});
  }

  // The member, or nullptr when it is missing (the field keeps its default).
  const Json* Get(const std::string& key) {
    if (!valid_) return nullptr;
    used_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  void Float(const std::string& key, float& out) {
    if (const Json* v = Get(key)) ReadFloat(*v, key, out);
  }
  void Int(const std::string& key, int& out) {
    if (const Json* v = Get(key)) ReadInt(*v, key, out);
  }
  void String(const std::string& key, std::string& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (v->is_string())
      out = v->get<std::string>();
    else
      Problem(key, "must be a text");
  }
  template <class E>
  void Enum(const std::string& key, E& out) {
    if (const Json* v = Get(key)) ReadEnum(*v, key, out);
  }
  void Floats(const std::string& key, std::vector<float>& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Problem(key, "must be an array of numbers");
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      float f = 0.f;
      ReadFloat((*v)[i], key + "[" + std::to_string(i) + "]", f);
      out.push_back(f);
    }
  }
  void Vec3s(const std::string& key, std::vector<glm::vec3>& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Problem(key, "must be an array of [x, y, z] triples");
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      const Json& e = (*v)[i];
      const std::string name = key + "[" + std::to_string(i) + "]";
      glm::vec3 p(0.f);
      if (!e.is_array() || e.size() != 3) {
        Problem(name, "must be an [x, y, z] triple of numbers");
      } else {
        for (int c = 0; c < 3; ++c) ReadFloat(e[c], name + "[" + std::to_string(c) + "]", p[c]);
      }
      out.push_back(p);
    }
  }
  void Modifiers(const std::string& key, std::vector<StatsModifier>& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Problem(key, "must be an array of {type, value} objects");
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      ObjectReader r((*v)[i], file_, Join(key + "[" + std::to_string(i) + "]"), problems_);
      StatsModifier m;
      r.Enum("type", m.type);
      r.Float("value", m.value);
      out.push_back(m);
    }
  }
  void Stats(const std::string& key, BaseStats& s) {
    const Json* v = Get(key);
    if (!v) return;
    ObjectReader r(*v, file_, Join(key), problems_);
    r.Float("attack", s.attack);
    r.Float("maxHp", s.maxHp);
    r.Float("attackPerSecond", s.attackPerSecond);
    r.Float("attackRange", s.attackRange);
    r.Float("critRate", s.critRate);
    r.Float("dashSpeed", s.dashSpeed);
    r.Float("moveSpeed", s.moveSpeed);
    r.Float("dashRange", s.dashRange);
    r.Float("huntRange", s.huntRange);
  }
  template <class Skill>
  void Skills(const std::string& key, std::vector<Skill>& out) {
    const Json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) return Problem(key, "must be an array of skill objects");
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      ObjectReader r((*v)[i], file_, Join(key + "[" + std::to_string(i) + "]"), problems_);
      Skill s;
      r.String("skillName", s.skillName);
      r.Modifiers("buffData", s.buffData);
      if constexpr (std::is_same_v<Skill, WeaponSKill>) {
        r.Int("quantityRecoveySkill", s.quantityRecoveySkill);
        r.Float("skillDuration", s.skillDuration);
        r.Float("speedUpAtk", s.speedUpAtk);
        r.Float("multiDamage", s.multiDamage);
      }
      out.push_back(s);
    }
  }
  void Shop(ItemShopBaseData& d) {
    Int("priceVideo", d.priceVideo);
    Int("priceGold", d.priceGold);
    String("iconItem", d.iconItem);
    String("nameItem", d.nameItem);
  }

 private:
  std::string Join(const std::string& key) const { return prefix_.empty() ? key : prefix_ + "." + key; }

  void ReadFloat(const Json& v, const std::string& name, float& out) {
    if (v.is_number())
      out = v.get<float>();
    else
      Problem(name, "must be a number");
  }
  void ReadInt(const Json& v, const std::string& name, int& out) {
    if (v.is_number_integer()) {
      long long n = v.get<long long>();
      if (n < INT32_MIN || n > INT32_MAX) return Problem(name, "is outside the 32-bit range");
      out = static_cast<int>(n);
    } else if (v.is_number()) {
      Problem(name, "must be a whole number");
    } else {
      Problem(name, "must be a number");
    }
  }
  template <class E>
  void ReadEnum(const Json& v, const std::string& name, E& out) {
    std::optional<E> e;
    if (v.is_string()) {
      e = EnumFromName<E>(v.get<std::string>());
      if (!e) return Problem(name, "\"" + v.get<std::string>() + "\" is not a member of the enumeration");
    } else if (v.is_number_integer()) {
      e = EnumFromInt<E>(v.get<long long>());
      if (!e) return Problem(name, std::to_string(v.get<long long>()) + " is not a value of the enumeration");
    } else {
      return Problem(name, "must be an enumeration member name or its number");
    }
    out = *e;
  }

  const Json& j_;
  const std::string& file_;
  std::string prefix_;
  std::vector<DataProblem>& problems_;
  std::set<std::string> used_;
  bool valid_ = true;
};

void ReadUnit(ObjectReader& r, BaseUnitData& u) {
  r.Stats("baseStats", u.baseStats);
  r.Skills("skills", u.skills);
}

}  // namespace

HeroData ReadHero(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  HeroData h;
  ObjectReader r(j, file, "", problems);
  r.Int("id", h.id);
  r.String("model", h.model);
  ReadUnit(r, h);
  r.Float("baseAtk", h.baseAtk);
  r.Float("growthAtk", h.growthAtk);
  r.Int("costBaseAtk", h.costBaseAtk);
  r.Int("costGrowthAtk", h.costGrowthAtk);
  r.Int("nATK", h.nATK);
  r.Int("maxLevelNolimitAtk", h.maxLevelNolimitAtk);
  r.Float("baseAtkSpeed", h.baseAtkSpeed);
  r.Float("growthAtkSpeed", h.growthAtkSpeed);
  r.Int("costBaseAtkSpeed", h.costBaseAtkSpeed);
  r.Int("costGrowthAtkSpeed", h.costGrowthAtkSpeed);
  r.Int("nATKSpeed", h.nATKSpeed);
  r.Int("maxLevelNolimitAtkSpeed", h.maxLevelNolimitAtkSpeed);
  r.Float("baseCritX", h.baseCritX);
  r.Float("growthCritX", h.growthCritX);
  r.Int("costBaseCritX", h.costBaseCritX);
  r.Int("costGrowthCritX", h.costGrowthCritX);
  r.Int("nCritX", h.nCritX);
  r.Int("maxLevelNolimitCritX", h.maxLevelNolimitCritX);
  r.Float("baseHp", h.baseHp);
  r.Float("growthHp", h.growthHp);
  r.Int("costBaseHp", h.costBaseHp);
  r.Int("costGrowthHp", h.costGrowthHp);
  r.Int("nHp", h.nHp);
  r.Int("maxLevelNolimitHp", h.maxLevelNolimitHp);
  r.Float("circlePartDefault", h.circlePartDefault);
  r.Float("radiusCircleRateDefault", h.radiusCircleRateDefault);
  r.Float("timeMoveRoll", h.timeMoveRoll);
  r.Float("timeMoveDash", h.timeMoveDash);
  r.Float("maxStepMoveCircle", h.maxStepMoveCircle);
  r.Float("minStepMoveCircle", h.minStepMoveCircle);
  r.Float("verticalRange", h.verticalRange);
  r.Float("dashRange", h.dashRange);
  return h;
}

EnemyData ReadEnemy(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  EnemyData e;
  ObjectReader r(j, file, "", problems);
  r.Enum("id", e.id);
  ReadUnit(r, e);
  r.Float("khp", e.khp);
  r.Float("katk", e.katk);
  r.Float("atkBase", e.atkBase);
  r.Float("atkGrowth", e.atkGrowth);
  r.Floats("atkHoldEnemy", e.atkHoldEnemy);
  r.Floats("atkRangeEnemy", e.atkRangeEnemy);
  r.Vec3s("skillRangeEnemy", e.skillRangeEnemy);
  r.Float("huntRange", e.huntRange);
  r.Float("growth", e.growth);
  r.Float("bonusEachTurn", e.bonusEachTurn);
  return e;
}

WeaponData ReadWeapon(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  WeaponData w;
  ObjectReader r(j, file, "", problems);
  r.Enum("id", w.id);
  r.String("nameWeapon", w.nameWeapon);
  r.Float("rangeAttack", w.rangeAttack);
  r.Modifiers("modifiers", w.modifiers);
  r.String("bgImage", w.bgImage);
  r.Skills("listsKill", w.listsKill);
  return w;
}

RewardData ReadReward(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  RewardData d;
  ObjectReader r(j, file, "", problems);
  r.Float("baseReward", d.baseReward);
  r.Float("growth", d.growth);
  r.Float("kReward", d.kReward);
  r.Float("kMission", d.kMission);
  r.Float("kgift", d.kgift);
  return d;
}

PowerUpData ReadPowerUp(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  PowerUpData d;
  ObjectReader r(j, file, "", problems);
  r.Enum("id", d.id);
  r.Float("bonus", d.bonus);
  return d;
}

MissionData ReadMission(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  MissionData d;
  ObjectReader r(j, file, "", problems);
  r.Enum("typeMission", d.typeMission);
  r.Int("quantityRequest", d.quantityRequest);
  r.String("description", d.description);
  return d;
}

SkinShopData ReadSkin(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  SkinShopData d;
  ObjectReader r(j, file, "", problems);
  r.Enum("id", d.id);
  r.Shop(d);
  r.String("skin", d.skin);
  return d;
}

namespace {
template <class T>
T ReadWeaponItem(const Json& j, const std::string& file, std::vector<DataProblem>& problems) {
  T d;
  ObjectReader r(j, file, "", problems);
  r.Enum("id", d.id);
  r.Shop(d);
  r.String("model", d.model);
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

template <class T>
std::vector<ReadAsset<T>> ReadFolder(const std::string& folder,
                                     T (*read)(const Json&, const std::string&, std::vector<DataProblem>&),
                                     std::vector<DataProblem>& problems) {
  namespace fs = std::filesystem;
  // Same lookup as the resource loader: every root, the first root's file wins for a name.
  std::map<std::string, std::string> files;
  if (engine::Resources::IsSafePath(folder)) {
    for (const auto& root : engine::Resources::Roots()) {
      std::error_code ec;
      fs::path dir = fs::path(root) / folder;
      if (!fs::is_directory(dir, ec)) continue;
      for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        files.emplace(entry.path().stem().string(), entry.path().string());
      }
    }
  }
  std::vector<ReadAsset<T>> out;
  for (const auto& [name, path] : files) {
    const std::string file = folder + "/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
      j = Json::parse(ss.str());
    } catch (const std::exception& e) {
      problems.push_back({file, "", std::string("is not valid JSON: ") + e.what()});
      continue;
    }
    out.push_back({file, read(j, file, problems)});
  }
  return out;
}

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
