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

  engine::Json ToJson() const;
  std::string ToJsonText() const { return ToJson().dump(); }
  // Members present replace the defaults; missing ones keep them. Throws std::runtime_error
  // (with the member's name) on text that is not a valid record.
  static UserData FromJsonText(const std::string& text);
  static UserData FromJson(const engine::Json& j);
};
