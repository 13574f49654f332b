#include "game/core/GameData.h"

#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#if __has_include("game/core/StaticGameData.h")
#include "game/core/StaticGameData.h"
#define TS_HAS_STATIC_DATA 1
#endif

UserData GameData::userData;

#ifdef TS_HAS_STATIC_DATA
StaticGameData& GameData::staticData() {
  static StaticGameData data;
  return data;
}
#endif

void GameData::ReadFields(const engine::Fields& f) {
  timeReceiveGift = f.Float("timeReceiveGift", timeReceiveGift);
  if (f.Has("isDeverloper")) isDeverloper = f.Bool("isDeverloper");
}

void GameData::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void GameData::OnEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  engine::Engine::Instance().AddSceneLoadedListener(this, [this](const std::string& s) { OnSceneLoaded(s); });
}

void GameData::Start() {
  SettingQuantity();
  LoadData();
}

void GameData::OnApplicationPause(bool pause) {
  if (pause) SaveDataUser();
}

void GameData::SettingQuantity() {
  int mb = engine::Application::systemMemorySize();
  int quality, fps;
  if (mb > 6000) {
    quality = 2;
    fps = 60;
  } else if (mb > 2400) {
    quality = 2;
    fps = 45;
  } else if (mb > 600) {
    quality = 1;
    fps = 30;
  } else {
    quality = 0;
    fps = 20;
  }
  engine::Application::SetQualityLevel(quality, true);
  engine::Application::vSyncCount = 0;
  engine::Application::targetFrameRate = fps;
}

void GameData::LoadData() {
#ifdef TS_HAS_STATIC_DATA
  staticData().LoadDataStatic();
#endif
  LoadDataUser();
  isTutorial = userData.levelCampaginComplete == 0;
}

void GameData::OnSceneLoaded(const std::string&) { RegisterMissionListeners(); }

void GameData::FirstLaunch() {
  userData.isFistOpenApp = false;
  userData.lastTimeReceiveRewardBonus = engine::DateTime::Now();
  SaveDataUser();
}

void GameData::LoadDataUser() {
  auto& store = engine::SettingsStore::Main();
  std::string text = store.GetString(DATA_USER_KEY, "");
  if (text.empty()) {
    FirstLaunch();
  } else {
    try {
      userData = UserData::FromJsonText(text);
      if (userData.isFistOpenApp) FirstLaunch();
    } catch (const std::exception& e) {
      // Keep the unreadable text so no progress is silently destroyed by the next save,
      // then carry on as on a first launch.
      store.SetString(DATA_USER_BACKUP_KEY, text);
      store.Save();
      engine::log::Errorf("the saved player record does not load ({}); it is kept under \"{}\" and the game "
                          "starts from a new record",
                          e.what(), DATA_USER_BACKUP_KEY);
      userData = UserData();
      FirstLaunch();
    }
  }
  if (isDeverloper) userData.gold = 999999;
  CheckResetMission();
}

bool GameData::SaveDataUser() {
  auto& store = engine::SettingsStore::Main();
  store.SetString(DATA_USER_KEY, userData.ToJsonText());
  return store.Save();
}

void GameData::ClearData() { engine::SettingsStore::Main().SetString(DATA_USER_KEY, ""); }
