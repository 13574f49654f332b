#pragma once
// The persistent data hub: the player's record and the static catalogues, loaded once at
// start, saved after every change made through it and when the application pauses.
#include <functional>
#include <string>

#include "game/core/Singleton.h"
#include "game/core/GameEnums.h"
#include "game/core/UserData.h"

class StaticGameData;
struct MissionData;

class GameData : public Singleton<GameData> {
 public:
  static constexpr const char* DATA_USER_KEY = "data_user_key";
  // Where an unreadable stored record is kept instead of being overwritten.
  static constexpr const char* DATA_USER_BACKUP_KEY = "data_user_key_unreadable";

  static UserData userData;
  static StaticGameData& staticData();

  float timeReceiveGift = 8.f;  // hours between timed gifts
  bool isTutorial = false;
  bool isWatchedVideo = false;
  // Developer mode: videos count as watched, no video badges, 999999 gold at load.
  static inline bool isDeverloper = false;

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;
  void Update() override;

  void SettingQuantity();
  void LoadData();
  void OnSceneLoaded(const std::string& scene);

  static void LoadDataUser();
  // Stores the record and flushes. False when the store refused it: the record then stays
  // dirty, every later save point and a retry every kSaveRetrySeconds try again, and the
  // player is told once (until a save succeeds again).
  static bool SaveDataUser();
  static void ClearData();
  static bool IsSaveDirty() { return saveDirty_; }
  static constexpr float kSaveRetrySeconds = 5.f;

  // What the game tells the player about their saved progress. A lasting one waits for a
  // tap (a notice); the others pass (a toast).
  struct PlayerNotice {
    std::string text;
    bool lasting = true;
  };
  static constexpr const char* kSaveFailedText =
      "Your progress cannot be saved right now. Free some space on the device: the game keeps trying.";
  static constexpr const char* kSavedAgainText = "Progress saved.";
  // Where the notices go (the screen manager, while it exists; owner's lifetime guards the
  // call). Notices raised before there is a handler wait for it.
  static void SetPlayerNoticeHandler(engine::Component* owner, std::function<void(const PlayerNotice&)> handler);
  static void TellPlayer(PlayerNotice notice);

  // Upgrades and gold (bodies in GameDataEconomy.cpp). An upgrade goes through when free
  // (isNoGold) or when its price is strictly below the balance; every attempt saves.
  static bool UpgradeAtk(bool isNoGold);
  static bool UpgradeAtkSpeed();
  static bool UpgradeCrit(bool isNoGold);
  static bool UpgradeHp(bool isNoGold);
  static void ReceiveGiftBonus();
  static float GetGoldRewardBonusGift();  // kgift x R(completed + 1)
  static int GetGoldBonusStage();         // trunc(R(completed))
  static float GetGoldRewardMission();    // kMission x R(completed + 1)
  static int GetGoldKillMonster();        // trunc(GetGoldBonusStage() x 0.02)
  // Shop: mark an item owned (no duplicates) / count one watched video; each saves.
  static void AddSkin(int id);
  static void AddHammer(int id);
  static void AddSword(int id);
  static void AddGlove(int id);
  static void AddVideoSkin(int id);
  static void AddVideoHammer(int id);
  static void AddVideoSword(int id);
  static void AddVideoGlove(int id);

  // Missions (bodies in Missions.cpp).
  void RegisterMissionListeners();
  static void GenerateMision();
  static void CheckResetMission();
  static void UpdateMission(int idTypeMission);
  static void CheckStatusMission();
  static const MissionData& GetMissionDataStatic(int id);
  // A mission of today's set the player may claim now (finished, not claimed).
  static bool IsMissionClaimable(const DataMissionProcess& m);
  // Claims today's mission at `index`: marks it claimed, credits GetGoldRewardMission(),
  // then saves (the gold and the claim reach storage together). False, changing nothing,
  // when that mission is not claimable.
  static bool ClaimMission(int index);
  // Kinds the draw may pick: those something in the game advances.
  static bool IsMissionKindDrawable(TypeMisson kind);
  // Where CheckStatusMission sends its flag: the home screen registers its notice while it
  // exists (owner's lifetime guards the call); pass nullptr to clear.
  static void SetMissionNoticeHandler(engine::Component* owner, std::function<void(bool)> handler);

 private:
  bool subscribed_ = false;
  engine::Ref<engine::Component> missionBus_;  // the bus the mission listeners are on
  static void FirstLaunch();
  static void KeepAside(const std::string& text);
  static void TellAboutRepair();
  static inline bool saveDirty_ = false;
  static inline bool saveFailureTold_ = false;
  static inline double lastSaveAttempt_ = 0;
};
