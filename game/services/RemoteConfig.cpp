#include "game/services/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/io/Text.h"

RemoteConfig RemoteConfig::CONFIG;

namespace {

using engine::Trim;

[[noreturn]] void Bad(const std::string& key, const std::string& text, const char* what) {
  throw std::invalid_argument("remote value \"" + text + "\" of " + key + " is not " + what);
}

template <class Int>
Int ParseInt(const std::string& key, const std::string& text) {
  auto v = engine::ParseInteger<Int>(Trim(text));
  if (!v) Bad(key, text, "an integer in range");
  return *v;
}

float ParseFloat(const std::string& key, const std::string& text) {
  auto v = engine::ParseNumber<float>(Trim(text));
  if (!v) Bad(key, text, "a number");
  return *v;
}

bool ParseBool(const std::string& key, const std::string& text) {
  std::string t = Trim(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  if (t == "true") return true;
  if (t == "false") return false;
  Bad(key, text, "true or false");
}

}  // namespace

engine::Json RemoteConfig::ToJson() const {
  engine::Json j = engine::Json::object();
  j["appVersion"] = appVersion;
  j["enableCheatInter"] = enableCheatInter;
  j["minLevelToShowInterstitial"] = minLevelToShowInterstitial;
  j["timeBetweenShowInterstitial"] = timeBetweenShowInterstitial;
  j["minLevelToShowBanner"] = minLevelToShowBanner;
  j["enablePadSwipe"] = enablePadSwipe;
  j["maxTimeShowBonus"] = maxTimeShowBonus;
  j["minLevelShowBonus"] = minLevelShowBonus;
  j["enableShowBonusEachTurn"] = enableShowBonusEachTurn;
  j["enableAutoOpenBonus"] = enableAutoOpenBonus;
  j["enableInGameInter"] = enableInGameInter;
  j["maxTimeInGameInter"] = maxTimeInGameInter;
  j["minLevelInGameInter"] = minLevelInGameInter;
  return j;
}

RemoteConfig RemoteConfig::FromRemoteValues(const std::map<std::string, std::string>& values) {
  RemoteConfig c;
  for (const auto& [k, v] : values) {
    if (k == "appVersion") c.appVersion = ParseInt<int32_t>(k, v);
    else if (k == "enableCheatInter") c.enableCheatInter = ParseBool(k, v);
    else if (k == "minLevelToShowInterstitial") c.minLevelToShowInterstitial = ParseInt<int32_t>(k, v);
    else if (k == "timeBetweenShowInterstitial") c.timeBetweenShowInterstitial = ParseFloat(k, v);
    else if (k == "minLevelToShowBanner") c.minLevelToShowBanner = ParseInt<int64_t>(k, v);
    else if (k == "enablePadSwipe") c.enablePadSwipe = ParseBool(k, v);
    else if (k == "maxTimeShowBonus") c.maxTimeShowBonus = ParseFloat(k, v);
    else if (k == "minLevelShowBonus") c.minLevelShowBonus = ParseInt<int32_t>(k, v);
    else if (k == "enableShowBonusEachTurn") c.enableShowBonusEachTurn = ParseBool(k, v);
    else if (k == "enableAutoOpenBonus") c.enableAutoOpenBonus = ParseBool(k, v);
    else if (k == "enableInGameInter") c.enableInGameInter = ParseBool(k, v);
    else if (k == "maxTimeInGameInter") c.maxTimeInGameInter = ParseFloat(k, v);
    else if (k == "minLevelInGameInter") c.minLevelInGameInter = ParseInt<int32_t>(k, v);
  }
  return c;
}

std::map<std::string, std::string> RemoteConfig::ValuesFromText(const std::string& body) {
  auto j = engine::Json::parse(body);
  if (!j.is_object()) throw std::runtime_error("not a JSON object");
  std::map<std::string, std::string> values;
  for (auto& [k, v] : j.items()) values[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return values;
}
