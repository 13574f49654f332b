#pragma once
// The player's whole progress: one record, stored whole as JSON under "data_user_key".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/DateTime.h"
#include "engine/io/Json.h"

// One of today's missions.
struct DataMissionProcess {
  int idTypeMission = 0;
  int quantityProcess = 0;
  bool isReceive = false;
};

class UserData {
 public:
  double gold = 0;
  std::vector<int> listIdSkins{0};
  std::vector<int> listIdHammers{5};
  std::vector<int> listIdSwords{5};
  std::vector<int> listIdGlove{5};
  std::map<int, int> dicDoingVideoSkin;
  std::map<int, int> dicDoingVideoHammer;
  std::map<int, int> dicDoingVideoSword;
  std::map<int, int> dicDoingVideoGlove;
  int levelCrit = 1;
  int levelAtkDamage = 1;
  int levelAtkSpeed = 1;
  int levelHp = 1;
  int levelCampaginComplete = 0;
  bool isRated = false;
  bool isShowedRateToday = false;
  int countShowRate = 0;
  bool isFistOpenApp = true;
  std::optional<engine::DateTime> lastTimeReceiveRewardBonus;
  bool isOffMusic = true;
  bool isOffSound = false;
  std::vector<DataMissionProcess> listDataMissProcess;
  std::optional<engine::DateTime> timeCreateMisson;
  int idSkinGloveCurrent = 5;
  int idSkinHammerCurrent = 5;
  int idSkinSwordCurrent = 5;
  int idSkinHeroCurrent = 0;

  // Gold and level moves (bodies in UserDataEconomy.cpp). Each posts UPDATEGOLD; none saves.
  void UplevelAtk(int levelBonus, double goldSpend);
  void UplevelAtkSpeed(int levelBonus, double goldSpend);
  void UplevelCrit(int levelBonus, double goldSpend);
  void UplevelHp(int levelBonus, double goldSpend);
  void SetGoldChange(double goldChange);

  // Upgrade levels and completed stages stay below this, so every "+ 1" on them is safe.
  static constexpr int kMaxLevel = 1'000'000'000;

  engine::Json ToJson() const;
  std::string ToJsonText() const { return ToJson().dump(); }
  // Members present replace the defaults; missing ones keep them. Every value is checked for
  // its type and range (levels 1..kMaxLevel, ids within their enumeration, gold finite and
  // not negative). Throws std::runtime_error (with the member's name) on the first bad one.
  static UserData FromJsonText(const std::string& text);
  static UserData FromJson(const engine::Json& j);
  // The same, but a bad member keeps its default and is described in `problems`; throws
  // only when `j` is not an object.
  static UserData FromJsonKeepingWhatReads(const engine::Json& j, std::vector<std::string>& problems);
  // JSON text to a document; std::runtime_error when it is not JSON.
  static engine::Json ParseText(const std::string& text);
};
