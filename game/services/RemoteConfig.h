#pragma once
// Tuning values the remote configuration may change: ad pacing, banner and interstitial
// gates, power-up offers, the pad's repeat mode. CONFIG holds the built-in defaults from the
// start and is replaced whole (never edited field by field) once per launch by the fetch.
// Readers read the field they need when they need it and keep no copies.
#include <cstdint>
#include <map>
#include <string>

#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"

struct RemoteConfig {
  int32_t appVersion = 0;
  bool enableCheatInter = false;
  int32_t minLevelToShowInterstitial = 3;
  float timeBetweenShowInterstitial = 30.f;  // seconds
  int64_t minLevelToShowBanner = 1;
  bool enablePadSwipe = true;
  float maxTimeShowBonus = 45.f;  // seconds
  int32_t minLevelShowBonus = 2;
  bool enableShowBonusEachTurn = false;
  bool enableAutoOpenBonus = true;
  bool enableInGameInter = true;
  float maxTimeInGameInter = 60.f;  // seconds
  int32_t minLevelInGameInter = 4;

  static RemoteConfig CONFIG;

  // Every field once, under its remote key: the one list the JSON form and the remote values
  // are read and written from.
  template <class Self, class V>
  static void Fields(Self& c, V& v) {
    v("appVersion", c.appVersion);
    v("enableCheatInter", c.enableCheatInter);
    v("minLevelToShowInterstitial", c.minLevelToShowInterstitial);
    v("timeBetweenShowInterstitial", c.timeBetweenShowInterstitial);
    v("minLevelToShowBanner", c.minLevelToShowBanner);
    v("enablePadSwipe", c.enablePadSwipe);
    v("maxTimeShowBonus", c.maxTimeShowBonus);
    v("minLevelShowBonus", c.minLevelShowBonus);
    v("enableShowBonusEachTurn", c.enableShowBonusEachTurn);
    v("enableAutoOpenBonus", c.enableAutoOpenBonus);
    v("enableInGameInter", c.enableInGameInter);
    v("maxTimeInGameInter", c.maxTimeInGameInter);
    v("minLevelInGameInter", c.minLevelInGameInter);
  }

  // The record as a JSON object, fields in declaration order.
  engine::Json ToJson() const { return engine::WriteFields(*this); }

  // A new record from the remote values (key -> text): defaults first, then every key that
  // names a field overwrites it with the text converted to the field's type (decimal
  // integers and floats, "true"/"false"). Keys naming no field are ignored. A text that does
  // not convert throws std::invalid_argument naming the key, so the caller keeps its record.
  static RemoteConfig FromRemoteValues(const std::map<std::string, std::string>& values);
  // The fetched body (one JSON object, key -> value) as remote values: texts as they are,
  // other values as their JSON text. Throws std::runtime_error when it is not such an object.
  static std::map<std::string, std::string> ValuesFromText(const std::string& body);
};
