#include "game/core/UserData.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/io/JsonRead.h"
#include "engine/io/Text.h"
#include "game/core/GameEnums.h"

using engine::Json;

namespace {
Json MapToJson(const std::map<int, int>& m) {
  Json j = Json::object();
  for (auto& [k, v] : m) j[std::to_string(k)] = v;
  return j;
}

Json DateToJson(const std::optional<engine::DateTime>& d) { return d ? Json(d->ToIso()) : Json(nullptr); }

// Reads members into a record. Strict (no `problems`): the first bad member throws. Lenient:
// a bad member keeps its default and is named in `problems`, so one odd value costs that
// value, not the whole record.
struct Reader {
  const Json& j;
  std::vector<std::string>* problems = nullptr;

  void Bad(const std::string& key, const std::string& why) {
    std::string text = "member \"" + key + "\" " + why;
    if (!problems) throw std::runtime_error(text);
    problems->push_back(text);
  }
  // A whole number within [lo, hi]; numbers with a fraction, bools and texts are refused.
  static std::optional<int> Whole(const Json& v, int64_t lo, int64_t hi) {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi) || static_cast<int64_t>(u) < lo) return std::nullopt;
        return static_cast<int>(u);
      }
      auto i = v.get<int64_t>();
      if (i < lo || i > hi) return std::nullopt;
      return static_cast<int>(i);
    }
    return std::nullopt;
  }
  void Int(const char* key, int& out, int64_t lo, int64_t hi) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (auto v = Whole(*it, lo, hi)) out = *v;
    else Bad(key, "is not a whole number in " + std::to_string(lo) + ".." + std::to_string(hi) + ": " + it->dump());
  }
  void Bool(const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Bad(key, "is not true or false: " + it->dump());
  }
  void Gold(const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    double g = it->is_number() ? it->get<double>() : -1.0;
    if (it->is_number() && std::isfinite(g) && g >= 0) out = g;
    else Bad(key, "is not a balance: " + it->dump());
  }
  void Ids(const char* key, std::vector<int>& out, int count) {
    auto it = j.find(key);
    if (it == j.end()) return;
    std::vector<int> v;
    bool ok = it->is_array();
    for (size_t i = 0; ok && i < it->size(); ++i) {
      auto id = Whole((*it)[i], 0, count - 1);
      ok = id.has_value();
      if (ok) v.push_back(*id);
    }
    if (ok) out = std::move(v);
    else Bad(key, "is not a list of ids 0.." + std::to_string(count - 1));
  }
  void Map(const char* key, std::map<int, int>& out, int count) {
    const Json* it = engine::MemberToRead(j, key, out);
    if (!it) return;
    bool ok = it->is_object();
    std::map<int, int> m;
    if (ok)
      for (auto& [k, v] : it->items()) {
        auto id = engine::ParseInteger<int>(k);
        auto n = Whole(v, 0, INT_MAX);
        if (!id || *id < 0 || *id >= count || !n) {
          ok = false;
          break;
        }
        m[*id] = *n;
      }
    if (ok) out = std::move(m);
    else Bad(key, "is not a map of ids 0.." + std::to_string(count - 1) + " to counts");
  }
  void Date(const char* key, std::optional<engine::DateTime>& out) {
    const Json* it = engine::MemberToRead(j, key, out);
    if (!it) return;
    std::optional<engine::DateTime> d;
    if (it->is_string()) d = engine::DateTime::ParseIso(it->get<std::string>());
    if (d) out = *d;
    else Bad(key, "is not an ISO 8601 date");
  }
  void Missions(const char* key, std::vector<DataMissionProcess>& out) {
    const Json* it = engine::MemberToRead(j, key, out);
    if (!it) return;
    bool ok = it->is_array();
    std::vector<DataMissionProcess> v;
    for (size_t i = 0; ok && i < it->size(); ++i) {
      const Json& e = (*it)[i];
      ok = e.is_object();
      if (!ok) break;
      DataMissionProcess p;
      std::vector<std::string> inner;
      Reader r{e, &inner};
      r.Int("idTypeMission", p.idTypeMission, 0, kMissionKindCount - 1);
      r.Int("quantityProcess", p.quantityProcess, 0, INT_MAX);
      r.Bool("isReceive", p.isReceive);
      ok = inner.empty();
      v.push_back(p);
    }
    if (ok) out = std::move(v);
    else Bad(key, "is not a list of missions");
  }
};

void Read(Reader& r, UserData& u) {
  constexpr int64_t kMax = UserData::kMaxLevel;
  r.Gold("gold", u.gold);
  r.Ids("listIdSkins", u.listIdSkins, kSkinCount);
  r.Ids("listIdHammers", u.listIdHammers, kHammerCount);
  r.Ids("listIdSwords", u.listIdSwords, kSwordCount);
  r.Ids("listIdGlove", u.listIdGlove, kGloveCount);
  r.Map("dicDoingVideoSkin", u.dicDoingVideoSkin, kSkinCount);
  r.Map("dicDoingVideoHammer", u.dicDoingVideoHammer, kHammerCount);
  r.Map("dicDoingVideoSword", u.dicDoingVideoSword, kSwordCount);
  r.Map("dicDoingVideoGlove", u.dicDoingVideoGlove, kGloveCount);
  r.Int("levelCrit", u.levelCrit, 1, kMax);
  r.Int("levelAtkDamage", u.levelAtkDamage, 1, kMax);
  r.Int("levelAtkSpeed", u.levelAtkSpeed, 1, kMax);
  r.Int("levelHp", u.levelHp, 1, kMax);
  r.Int("levelCampaginComplete", u.levelCampaginComplete, 0, kMax);
  r.Bool("isRated", u.isRated);
  r.Bool("isShowedRateToday", u.isShowedRateToday);
  r.Int("countShowRate", u.countShowRate, INT_MIN, INT_MAX);
  r.Bool("isFistOpenApp", u.isFistOpenApp);
  r.Date("lastTimeReceiveRewardBonus", u.lastTimeReceiveRewardBonus);
  r.Bool("isOffMusic", u.isOffMusic);
  r.Bool("isOffSound", u.isOffSound);
  r.Missions("listDataMissProcess", u.listDataMissProcess);
  r.Date("timeCreateMisson", u.timeCreateMisson);
  r.Int("idSkinGloveCurrent", u.idSkinGloveCurrent, 0, kGloveCount - 1);
  r.Int("idSkinHammerCurrent", u.idSkinHammerCurrent, 0, kHammerCount - 1);
  r.Int("idSkinSwordCurrent", u.idSkinSwordCurrent, 0, kSwordCount - 1);
  r.Int("idSkinHeroCurrent", u.idSkinHeroCurrent, 0, kSkinCount - 1);
}
}  // namespace

Json UserData::ToJson() const {
  Json missions = Json::array();
  for (auto& m : listDataMissProcess)
    missions.push_back(Json{{"idTypeMission", m.idTypeMission}, {"quantityProcess", m.quantityProcess},
                            {"isReceive", m.isReceive}});
  Json j = Json::object();
  j["gold"] = gold;
  j["listIdSkins"] = listIdSkins;
  j["listIdHammers"] = listIdHammers;
  j["listIdSwords"] = listIdSwords;
  j["listIdGlove"] = listIdGlove;
  j["dicDoingVideoSkin"] = MapToJson(dicDoingVideoSkin);
  j["dicDoingVideoHammer"] = MapToJson(dicDoingVideoHammer);
  j["dicDoingVideoSword"] = MapToJson(dicDoingVideoSword);
  j["dicDoingVideoGlove"] = MapToJson(dicDoingVideoGlove);
  j["levelCrit"] = levelCrit;
  j["levelAtkDamage"] = levelAtkDamage;
  j["levelAtkSpeed"] = levelAtkSpeed;
  j["levelHp"] = levelHp;
  j["levelCampaginComplete"] = levelCampaginComplete;
  j["isRated"] = isRated;
  j["isShowedRateToday"] = isShowedRateToday;
  j["countShowRate"] = countShowRate;
  j["isFistOpenApp"] = isFistOpenApp;
  j["lastTimeReceiveRewardBonus"] = DateToJson(lastTimeReceiveRewardBonus);
  j["isOffMusic"] = isOffMusic;
  j["isOffSound"] = isOffSound;
  j["listDataMissProcess"] = missions;
  j["timeCreateMisson"] = DateToJson(timeCreateMisson);
  j["idSkinGloveCurrent"] = idSkinGloveCurrent;
  j["idSkinHammerCurrent"] = idSkinHammerCurrent;
  j["idSkinSwordCurrent"] = idSkinSwordCurrent;
  j["idSkinHeroCurrent"] = idSkinHeroCurrent;
  return j;
}

UserData UserData::FromJson(const Json& j) {
  if (!j.is_object()) throw std::runtime_error("the stored record is not a JSON object");
  UserData u;
  Reader r{j};
  Read(r, u);
  return u;
}

UserData UserData::FromJsonKeepingWhatReads(const Json& j, std::vector<std::string>& problems) {
  if (!j.is_object()) throw std::runtime_error("the stored record is not a JSON object");
  UserData u;
  Reader r{j, &problems};
  Read(r, u);
  return u;
}

Json UserData::ParseText(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("not JSON: ") + e.what());
  }
}

UserData UserData::FromJsonText(const std::string& text) { return FromJson(ParseText(text)); }
