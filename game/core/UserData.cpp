#include "game/core/UserData.h"

#include <stdexcept>

#include "engine/io/JsonRead.h"
#include "engine/io/Text.h"

using engine::Json;

namespace {
Json MapToJson(const std::map<int, int>& m) {
  Json j = Json::object();
  for (auto& [k, v] : m) j[std::to_string(k)] = v;
  return j;
}

Json DateToJson(const std::optional<engine::DateTime>& d) { return d ? Json(d->ToIso()) : Json(nullptr); }

struct Reader {
  const Json& j;
  template <class T>
  void Get(const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
      out = it->template get<T>();
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("member \"") + key + "\": " + e.what());
    }
  }
  void GetMap(const char* key, std::map<int, int>& out) {
    const Json* it = engine::MemberToRead(j, key, out);
    if (!it) return;
    if (!it->is_object()) throw std::runtime_error(std::string("member \"") + key + "\" is not an object");
    std::map<int, int> m;
    for (auto& [k, v] : it->items()) {
      auto key_int = engine::ParseInteger<int>(k);
      if (!key_int || !v.is_number_integer())
        throw std::runtime_error(std::string("member \"") + key + "\" has a bad entry \"" + k + "\"");
      m[*key_int] = v.get<int>();
    }
    out = std::move(m);
  }
  void GetDate(const char* key, std::optional<engine::DateTime>& out) {
    const Json* it = engine::MemberToRead(j, key, out);
    if (!it) return;
    if (!it->is_string()) throw std::runtime_error(std::string("member \"") + key + "\" is not a date");
    auto d = engine::DateTime::ParseIso(it->get<std::string>());
    if (!d) throw std::runtime_error(std::string("member \"") + key + "\" is not an ISO 8601 date");
    out = *d;
  }
  void GetMissions(const char* key, std::vector<DataMissionProcess>& out) {
    const Json* it = engine::MemberToRead(j, key, out);
    if (!it) return;
    if (!it->is_array()) throw std::runtime_error(std::string("member \"") + key + "\" is not a list");
    std::vector<DataMissionProcess> v;
    for (auto& e : *it) {
      if (!e.is_object()) throw std::runtime_error(std::string("member \"") + key + "\" holds a non-object");
      DataMissionProcess p;
      Reader r{e};
      r.Get("idTypeMission", p.idTypeMission);
      r.Get("quantityProcess", p.quantityProcess);
      r.Get("isReceive", p.isReceive);
      v.push_back(p);
    }
    out = std::move(v);
  }
};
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
  r.Get("gold", u.gold);
  r.Get("listIdSkins", u.listIdSkins);
  r.Get("listIdHammers", u.listIdHammers);
  r.Get("listIdSwords", u.listIdSwords);
  r.Get("listIdGlove", u.listIdGlove);
  r.GetMap("dicDoingVideoSkin", u.dicDoingVideoSkin);
  r.GetMap("dicDoingVideoHammer", u.dicDoingVideoHammer);
  r.GetMap("dicDoingVideoSword", u.dicDoingVideoSword);
  r.GetMap("dicDoingVideoGlove", u.dicDoingVideoGlove);
  r.Get("levelCrit", u.levelCrit);
  r.Get("levelAtkDamage", u.levelAtkDamage);
  r.Get("levelAtkSpeed", u.levelAtkSpeed);
  r.Get("levelHp", u.levelHp);
  r.Get("levelCampaginComplete", u.levelCampaginComplete);
  r.Get("isRated", u.isRated);
  r.Get("isShowedRateToday", u.isShowedRateToday);
  r.Get("countShowRate", u.countShowRate);
  r.Get("isFistOpenApp", u.isFistOpenApp);
  r.GetDate("lastTimeReceiveRewardBonus", u.lastTimeReceiveRewardBonus);
  r.Get("isOffMusic", u.isOffMusic);
  r.Get("isOffSound", u.isOffSound);
  r.GetMissions("listDataMissProcess", u.listDataMissProcess);
  r.GetDate("timeCreateMisson", u.timeCreateMisson);
  r.Get("idSkinGloveCurrent", u.idSkinGloveCurrent);
  r.Get("idSkinHammerCurrent", u.idSkinHammerCurrent);
  r.Get("idSkinSwordCurrent", u.idSkinSwordCurrent);
  r.Get("idSkinHeroCurrent", u.idSkinHeroCurrent);
  return u;
}

UserData UserData::FromJsonText(const std::string& text) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("not JSON: ") + e.what());
  }
  return FromJson(j);
}
