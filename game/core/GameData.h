#pragma once
// The persistent data hub: the player's record and the static catalogues, loaded once at
// start, saved after every change made through it and when the application pauses.
#include <string>

#include "game/core/Singleton.h"
#include "game/core/UserData.h"

class StaticGameData;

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

  void SettingQuantity();
  void LoadData();
  void OnSceneLoaded(const std::string& scene);

  static void LoadDataUser();
  static bool SaveDataUser();
  static void ClearData();

  // Missions (bodies in Missions.cpp).
  void RegisterMissionListeners();
  static void CheckResetMission();

 private:
  bool subscribed_ = false;
  static void FirstLaunch();
};
