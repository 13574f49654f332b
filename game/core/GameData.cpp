/*
 * Loads the player's record at start, keeps it in one shared static object and writes it back to
 * the settings store. Loading sorts the stored value into missing, wrongly typed, partly readable,
 * unreadable or whole, and copies damaged text aside before a save can replace it. A failed save
 * leaves a dirty flag that the per-frame update uses to retry. Messages for the player pass
 * through a queue that holds them until a handler with a living owner takes them.
 */
#include "game/core/GameData.h"

#include <cstdint>

#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#if __has_include("game/core/StaticGameData.h")
#include "game/core/StaticGameData.h"
#define TS_HAS_STATIC_DATA 1
#endif

UserData GameData::userData;

#ifdef TS_HAS_STATIC_DATA
// Built on the first call, so it does not depend on the initialization order of other globals;
// LoadData fills it.
StaticGameData& GameData::staticData() {
  static StaticGameData data;
  return data;
}
#endif

void GameData::ReadFields(const engine::Fields& f) {
  // The current value doubles as the fallback, so data without this field leaves the 8 hours in
  // place.
  timeReceiveGift = f.Float("timeReceiveGift", timeReceiveGift);
  if (f.Has("isDeverloper")) isDeverloper = f.Bool("isDeverloper");
}

void GameData::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void GameData::OnEnable() {
  // Enabling can happen more than once; without this guard each time would add another scene
  // listener.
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

// The limits are strict, in descending order: 3000 MB gives quality 2 at 45 fps, while exactly
// 2400 drops to quality 1 at 30.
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
  // Must follow LoadDataUser, since it reads the loaded record.
  isTutorial = userData.levelCampaginComplete == 0;
}

// Each scene has its own bus, so listeners put on the previous one do not carry over.
void GameData::OnSceneLoaded(const std::string&) { RegisterMissionListeners(); }

// Sets just the flag and the gift time, then saves. Callers that need a blank record must assign
// one first, or the old contents are saved along.
void GameData::FirstLaunch() {
  userData.isFistOpenApp = false;
  userData.lastTimeReceiveRewardBonus = engine::DateTime::Now();
  SaveDataUser();
}

namespace {
std::vector<GameData::PlayerNotice> g_notices;  // waiting for a handler
engine::Ref<engine::Component> g_noticeOwner;
std::function<void(const GameData::PlayerNotice&)> g_noticeHandler;
bool g_hasNoticeHandler = false;

// "saves/old/a.bak" gives "a.bak"; a path without a slash comes back whole.
std::string FileName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void GameData::SetPlayerNoticeHandler(engine::Component* owner, std::function<void(const PlayerNotice&)> handler) {
  g_noticeOwner = engine::Ref<engine::Component>(owner);
  g_noticeHandler = std::move(handler);
  // A null owner or an empty function clears the handler, and later notices queue up again.
  g_hasNoticeHandler = owner && g_noticeHandler;
  if (!g_hasNoticeHandler) return;
  // The queue is emptied into a local first, because TellPlayer may append to g_notices during the
  // loop, which would invalidate the iteration.
  auto waiting = std::move(g_notices);
  g_notices.clear();
  for (auto& n : waiting) TellPlayer(n);
}

void GameData::TellPlayer(PlayerNotice notice) {
  engine::log::Warnf("told the player: {}", notice.text);
  // Once the owner is destroyed, notices are queued for the next handler instead of being dropped.
  if (g_hasNoticeHandler && g_noticeOwner) g_noticeHandler(notice);
  else g_notices.push_back(std::move(notice));
}

// An unreadable stored record is copied under a key of its own before anything is written
// over it; an earlier copy with other text is never replaced.
void GameData::KeepAside(const std::string& text) {
  auto& store = engine::SettingsStore::Main();
  std::string key = DATA_USER_BACKUP_KEY;
  // Stops at the first key that is free or already holds this same text. If the plain key holds A,
  // text B goes under "_2", and keeping B again reuses "_2".
  for (int n = 2; store.HasKey(key) && store.GetAsText(key) != text; ++n)
    key = std::string(DATA_USER_BACKUP_KEY) + "_" + std::to_string(n);
  store.SetString(key, text);
  store.Save();
  engine::log::Errorf("the saved player record does not read whole; it is kept under \"{}\"", key);
}

void GameData::TellAboutRepair() {
  auto repair = engine::SettingsStore::Main().TakeRepair();
  if (!repair) return;
  std::string kept = repair->keptAs.empty() ? "" : " A copy was kept as " + FileName(repair->keptAs) + ".";
  if (repair->Salvaged(DATA_USER_KEY))
    TellPlayer({"The save file was damaged and has been repaired: your progress was recovered." + kept});
  else
    TellPlayer({"The save file was damaged and your progress could not be read: the game starts anew." + kept});
}

void GameData::LoadDataUser() {
  auto& store = engine::SettingsStore::Main();
  TellAboutRepair();
  // A value stored under another type tag is no record to read, but it is no empty slot
  // either: it is kept before the first-launch save writes over it.
  std::optional<std::string> raw = store.GetAsText(DATA_USER_KEY);
  std::string text = store.HasString(DATA_USER_KEY) ? *raw : "";
  // Tested before the empty case: a wrongly typed value also leaves text empty, and would
  // otherwise be overwritten without a copy.
  if (raw && !store.HasString(DATA_USER_KEY)) {
    KeepAside(*raw);
    TellPlayer({"Your saved progress could not be read: the game starts anew. The old record was kept."});
    userData = UserData();
    FirstLaunch();
  } else if (text.empty()) {
    FirstLaunch();
  } else {
    std::vector<std::string> problems;
    try {
      // Bad single values are collected in problems and the rest of the record is kept; an
      // exception means the whole text is given up, in the catch below.
      userData = UserData::FromJsonKeepingWhatReads(UserData::ParseText(text), problems);
      if (!problems.empty()) {
        std::string names;
        for (auto& p : problems) names += (names.empty() ? "" : "; ") + p;
        engine::log::Errorf("the saved player record has bad values, which start from their defaults: {}", names);
        // Must come before SaveDataUser, which writes the repaired record over the same slot.
        KeepAside(text);
        TellPlayer({"Some of your saved progress could not be read and was reset. The old record was kept."});
        SaveDataUser();
      }
      if (userData.isFistOpenApp) FirstLaunch();
    } catch (const std::exception& e) {
      // Keep the unreadable text so no progress is silently destroyed by the next save,
      // then carry on as on a first launch.
      engine::log::Errorf("the saved player record does not load ({}); the game starts from a new record", e.what());
      KeepAside(text);
      TellPlayer({"Your saved progress could not be read: the game starts anew. The old record was kept."});
      // Reset first, because FirstLaunch saves whatever userData holds.
      userData = UserData();
      FirstLaunch();
    }
  }
  // Set after loading, so it replaces the stored balance in memory and is written by the next
  // save.
  if (isDeverloper) userData.gold = 999999;
  CheckResetMission();
}

// FNV-1a of the stored text: the debug log names each record by it, so the kill loop of
// scripts/soak.sh can tell which commit the file holds.
static uint64_t RecordDigest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  // Unsigned char keeps bytes above 127 from being sign-extended, and the multiplication wraps
  // modulo 2^64 by design.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool GameData::SaveDataUser() {
  auto& store = engine::SettingsStore::Main();
  const std::string text = userData.ToJsonText();
  const uint64_t digest = RecordDigest(text);
  engine::log::Debugf("saving the player record {:016x}", digest);
  store.SetString(DATA_USER_KEY, text);
  // Stamped before the outcome is known, so a failed attempt also restarts the retry wait.
  lastSaveAttempt_ = engine::Time::unscaledTime;
  bool ok = store.Save();
  if (ok) engine::log::Debugf("saved the player record {:016x}", digest);
  TellAboutRepair();
  if (!ok) {
    saveDirty_ = true;
    if (!saveFailureTold_) {
      saveFailureTold_ = true;
      TellPlayer({kSaveFailedText});
    }
    return false;
  }
  // Must run before the flags are cleared: good news is told only if the failure was told.
  if (saveDirty_ && saveFailureTold_) TellPlayer({kSavedAgainText, false});
  saveDirty_ = false;
  saveFailureTold_ = false;
  return true;
}

void GameData::Update() {
  // Unscaled time keeps the retries going when game time is slowed or stopped. A save that failed
  // at 10 s is tried again from 15 s.
  if (saveDirty_ && engine::Time::unscaledTime - lastSaveAttempt_ >= kSaveRetrySeconds) SaveDataUser();
}

// Changes only the stored slot and does not flush; userData stays as it is, and the next
// SaveDataUser writes it back.
void GameData::ClearData() { engine::SettingsStore::Main().SetString(DATA_USER_KEY, ""); }
