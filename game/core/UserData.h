#pragma once
// The player's whole progress: one record, stored whole as JSON under "data_user_key".
#include <climits>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/DateTime.h"
#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"
#include "game/core/GameEnums.h"

// One of today's missions.
struct DataMissionProcess {
  int idTypeMission = 0;
  int quantityProcess = 0;
  bool isReceive = false;

  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("idTypeMission", m.idTypeMission, engine::WholeRange{0, kMissionKindCount - 1});
    v("quantityProcess", m.quantityProcess, engine::WholeRange{0, INT32_MAX});
    v("isReceive", m.isReceive);
  }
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

  // The stored form, each member once, in this order (the order of the stored text). Levels
  // are 1..kMaxLevel, ids within their enumeration, gold finite and not negative.
  template <class Self, class V>
  static void Fields(Self& u, V& v) {
    using engine::IdsBelow;
    using engine::WholeRange;
    v("gold", u.gold, engine::NumberRange{0, std::numeric_limits<double>::max()});
    v("listIdSkins", u.listIdSkins, IdsBelow{kSkinCount});
    v("listIdHammers", u.listIdHammers, IdsBelow{kHammerCount});
    v("listIdSwords", u.listIdSwords, IdsBelow{kSwordCount});
    v("listIdGlove", u.listIdGlove, IdsBelow{kGloveCount});
    v("dicDoingVideoSkin", u.dicDoingVideoSkin, IdsBelow{kSkinCount});
    v("dicDoingVideoHammer", u.dicDoingVideoHammer, IdsBelow{kHammerCount});
    v("dicDoingVideoSword", u.dicDoingVideoSword, IdsBelow{kSwordCount});
    v("dicDoingVideoGlove", u.dicDoingVideoGlove, IdsBelow{kGloveCount});
    v("levelCrit", u.levelCrit, WholeRange{1, kMaxLevel});
    v("levelAtkDamage", u.levelAtkDamage, WholeRange{1, kMaxLevel});
    v("levelAtkSpeed", u.levelAtkSpeed, WholeRange{1, kMaxLevel});
    v("levelHp", u.levelHp, WholeRange{1, kMaxLevel});
    v("levelCampaginComplete", u.levelCampaginComplete, WholeRange{0, kMaxLevel});
    v("isRated", u.isRated);
    v("isShowedRateToday", u.isShowedRateToday);
    v("countShowRate", u.countShowRate);
    v("isFistOpenApp", u.isFistOpenApp);
    v("lastTimeReceiveRewardBonus", u.lastTimeReceiveRewardBonus);
    v("isOffMusic", u.isOffMusic);
    v("isOffSound", u.isOffSound);
    v("listDataMissProcess", u.listDataMissProcess);
    v("timeCreateMisson", u.timeCreateMisson);
    v("idSkinGloveCurrent", u.idSkinGloveCurrent, WholeRange{0, kGloveCount - 1});
    v("idSkinHammerCurrent", u.idSkinHammerCurrent, WholeRange{0, kHammerCount - 1});
    v("idSkinSwordCurrent", u.idSkinSwordCurrent, WholeRange{0, kSwordCount - 1});
    v("idSkinHeroCurrent", u.idSkinHeroCurrent, WholeRange{0, kSkinCount - 1});
  }

  engine::Json ToJson() const { return engine::WriteFields(*this); }
  std::string ToJsonText() const { return ToJson().dump(); }
  // Members present replace the defaults; missing ones keep them. Every value is checked for
  // its type and range (see Fields). Throws std::runtime_error (with the member's name) on the
  // first bad one.
  static UserData FromJsonText(const std::string& text);
  static UserData FromJson(const engine::Json& j);
  // The same, but a bad member keeps its default and is described in `problems`; throws
  // only when `j` is not an object.
  static UserData FromJsonKeepingWhatReads(const engine::Json& j, std::vector<std::string>& problems);
  // JSON text to a document; std::runtime_error when it is not JSON.
  static engine::Json ParseText(const std::string& text);
};
