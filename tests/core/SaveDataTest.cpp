/*
 * Exercises the saved state of the game and the helpers around it. The player record lives in the
 * static GameData::userData and is stored as JSON text under one settings key; loading fills in
 * defaults, and keeps a backup when the text cannot be read. Small preference records take another
 * path: BasePref creates or loads one shared instance and stores it encrypted under an encrypted
 * name. The remaining tests cover quality tiers, delayed calls, scene changes and the loading bar.
 * Since much of this state is static, tests reset it before use.
 */
#include "CoreTestUtil.h"
#include "engine/io/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "game/core/BasePref.h"
#include "game/core/EncryptUtils.h"
#include "game/core/Extensions.h"
#include "game/core/GameData.h"
#include "game/core/SceneManager.h"
#include "game/core/Yielder.h"

using namespace engine;
using Vantor::Core::Pref::BasePref;
using Vantor::Core::Pref::EncryptUtils;

namespace {
// The user record and the developer flag are static and would carry over from one test to the
// next, so both are put back here.
struct SaveDataTest : CoreTest {
  void SetUp() override {
    CoreTest::SetUp();
    Resources::SetRoots({TS_SOURCE_DIR "/data"});
    GameData::userData = UserData();
    GameData::isDeverloper = false;
  }
  // Reads the raw text from the store, so a test can tell what was saved from what is merely in
  // memory.
  std::string Stored() { return SettingsStore::Main().GetString(GameData::DATA_USER_KEY); }
};
}  // namespace

// Loading with nothing stored builds the default record, clears the first-launch flag, stamps the
// reward time and saves at once, with no separate save call.
TEST_F(SaveDataTest, FirstLaunchStoresTheDefaultRecord) {
  auto before = DateTime::Now();
  GameData::LoadDataUser();
  auto stored = Json::parse(Stored());
  EXPECT_EQ(stored["isFistOpenApp"], false);
  EXPECT_EQ(stored["gold"], 0);
  EXPECT_EQ(stored["listIdSkins"], Json::array({0}));
  for (const char* list : {"listIdHammers", "listIdSwords", "listIdGlove"}) EXPECT_EQ(stored[list], Json::array({5}));
  ASSERT_TRUE(GameData::userData.lastTimeReceiveRewardBonus);
  EXPECT_GE(GameData::userData.lastTimeReceiveRewardBonus->SecondsSince(before), 0.0);
  // Member names in record order.
  std::vector<std::string> keys;
  for (auto& [k, v] : stored.items()) keys.push_back(k);
  // These positions hold because Json keeps members in insertion order; sorted keys would put
  // "dicDoingVideoSkin" ahead of "gold". Adding or moving a member of the record changes the
  // numbers here.
  EXPECT_EQ(keys.front(), "gold");
  EXPECT_EQ(keys[9], "levelCrit");
  EXPECT_EQ(keys.back(), "idSkinHeroCurrent");
  EXPECT_EQ(keys.size(), 27u);
}

TEST_F(SaveDataTest, MissingMembersKeepDefaultsAndMapKeysAreDecimalText) {
  // JSON object keys are always text, so the integer key 7 is written as "7" and has to be turned
  // back into a number on load.
  SettingsStore::Main().SetString(GameData::DATA_USER_KEY,
                                  R"({"gold": 150.5, "isFistOpenApp": false, "dicDoingVideoSkin": {"7": 2}})");
  GameData::LoadDataUser();
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 150.5);
  EXPECT_EQ(GameData::userData.levelHp, 1);
  EXPECT_EQ(GameData::userData.idSkinHammerCurrent, 5);
  EXPECT_TRUE(GameData::userData.isOffMusic);
  EXPECT_EQ(GameData::userData.dicDoingVideoSkin.at(7), 2);
  EXPECT_FALSE(GameData::userData.lastTimeReceiveRewardBonus);  // not a first launch
  GameData::SaveDataUser();
  EXPECT_EQ(Json::parse(Stored())["dicDoingVideoSkin"]["7"], 2);
}

// The offset must come back as -04:00, not converted to another zone, and the fraction keeps its
// seven digits.
TEST_F(SaveDataTest, DatesRoundTripWithOffsetAndFraction) {
  UserData u;
  u.lastTimeReceiveRewardBonus = DateTime::ParseIso("2026-03-05T09:10:11.5000000-04:00");
  auto back = UserData::FromJsonText(u.ToJsonText());
  ASSERT_TRUE(back.lastTimeReceiveRewardBonus);
  EXPECT_EQ(back.lastTimeReceiveRewardBonus->ToIso(), "2026-03-05T09:10:11.5000000-04:00");
}

// One member of the wrong type does not discard the record: gold falls back to 0 while levelHp
// keeps its 9. The original text is copied to the backup key first, because a later save replaces
// the main record.
TEST_F(SaveDataTest, UnreadableRecordIsKeptAsBackupNotOverwritten) {
  const std::string broken = R"({"gold": "lots", "levelHp": 9})";
  SettingsStore::Main().SetString(GameData::DATA_USER_KEY, broken);
  SettingsStore::Main().Save();
  GameData::LoadDataUser();
  EXPECT_EQ(SettingsStore::Main().GetString(GameData::DATA_USER_BACKUP_KEY), broken);
  EXPECT_TRUE(Logged(GameData::DATA_USER_BACKUP_KEY));
  EXPECT_EQ(GameData::userData.levelHp, 9);  // the readable members are kept
  EXPECT_EQ(GameData::userData.gold, 0);
  GameData::SaveDataUser();  // the next save leaves the backup alone
  EXPECT_EQ(SettingsStore::Main().GetString(GameData::DATA_USER_BACKUP_KEY), broken);
  // FromJsonText throws where LoadDataUser recovers. The cases are text that is not JSON, a top
  // level that is not an object, a map key that is not a number and a date that cannot be parsed.
  for (const char* bad : {"not json", "[1,2]", R"({"dicDoingVideoSkin": {"seven": 1}})",
                          R"({"lastTimeReceiveRewardBonus": "yesterday"})"})
    EXPECT_THROW(UserData::FromJsonText(bad), std::runtime_error) << bad;
}

TEST_F(SaveDataTest, DeveloperModeGoldIsInMemoryOnly) {
  GameData::isDeverloper = true;
  GameData::LoadDataUser();
  EXPECT_EQ(GameData::userData.gold, 999999);
  EXPECT_EQ(Json::parse(Stored())["gold"], 0);  // saved before the developer gold
}

TEST_F(SaveDataTest, QualityTierFollowsMemory) {
  // The limits belong to the lower tier: 6000 MB gives 45 fps and 6001 gives 60, 2400 drops to
  // quality 1 and 600 to quality 0.
  struct Case {
    int mb, quality, fps;
  } cases[] = {{8000, 2, 60}, {6001, 2, 60}, {6000, 2, 45}, {2401, 2, 45}, {2400, 1, 30}, {601, 1, 30}, {600, 0, 20}};
  auto* gd = GameObject::Create("gd")->AddComponent<GameData>();
  for (auto c : cases) {
    Application::systemMemoryOverrideMB = c.mb;
    gd->SettingQuantity();
    EXPECT_EQ(Application::qualityLevel, c.quality) << c.mb;
    EXPECT_EQ(Application::targetFrameRate, c.fps) << c.mb;
    EXPECT_EQ(Application::vSyncCount, 0);
  }
  // The override is shared state, so it is put back rather than left at the last case's 600.
  Application::systemMemoryOverrideMB = 0;
}

namespace {
struct Host : Component {};
}  // namespace

TEST_F(SaveDataTest, DelayedCallsShareWaitsAndDieWithTheirHost) {
  auto* live = GameObject::Create("live")->AddComponent<Host>();
  auto* doomed = GameObject::Create("doomed")->AddComponent<Host>();
  // Each callback adds its own power of ten, so the total shows which ones ran and whether one ran
  // twice.
  int fired = 0;
  Extensions::StartDelayAction(live, 0.35f, [&] { fired += 1; });
  Extensions::StartDelayAction(live, 0.35f, [&] { fired += 10; });
  Extensions::StartDelayAction(doomed, 0.35f, [&] { fired += 100; });
  // The waiting routine Delay takes its wait from the cache: one object per delay value.
  const size_t cached = Yielder::yields.size() + (Yielder::yields.count(0.45f) ? 0 : 1);
  live->StartCoroutine(Extensions::Delay([&] { fired += 1000; }, 0.45f));
  doomed->StartCoroutine(Extensions::Delay([&] { fired += 10000; }, 0.45f));
  // Both routines wait 0.45 s, so together they add at most one cache entry, and none if an
  // earlier test already left one for that value.
  EXPECT_EQ(Yielder::yields.size(), cached);
  GameObject::Destroy(doomed->gameObject());
  Frames(5);
  // 1 + 10 + 1000: the three calls on the living host ran, while the 100 and the 10000 went with
  // the destroyed one.
  EXPECT_EQ(fired, 1011);
}

TEST_F(SaveDataTest, BackSceneFromTheSameSceneGoesToSplash) {
  auto& e = Engine::Instance();
  std::vector<std::string> built;
  e.RegisterScene("Splash", [&] { built.push_back("Splash"); });
  e.RegisterScene("Game", [&] { built.push_back("Game"); });
  auto* sm = GameObject::Create("sm")->AddComponent<Vantor::SceneManager>();
  sm->ChangeScene("Game");
  // The flag is up from the request until the load is done, which takes place in the frames that
  // follow and not inside ChangeScene.
  EXPECT_TRUE(sm->isChangeScene);
  Frames(2);
  EXPECT_FALSE(sm->isChangeScene);
  EXPECT_EQ(sm->oldScene, "Splash");
  // Makes the previous scene equal to the current one. Going back would then reload the same
  // scene, so BackScene falls back to Splash.
  sm->oldScene = sm->currentScene = "Game";
  sm->BackScene();
  Frames(2);
  EXPECT_EQ(sm->currentScene, "Splash");
  EXPECT_EQ(sm->oldScene, "Game");
  EXPECT_EQ(built, (std::vector<std::string>{"Game", "Splash"}));
  EXPECT_EQ(Vantor::SceneManager::INSTANCE.get(), sm);  // survives the loads
}

// Equal text must give equal output because preference records are looked up by their encrypted
// name. The fixed vector also catches a change that still round-trips but could no longer read
// records stored earlier.
TEST_F(SaveDataTest, EncryptRoundTripsAndIsStable) {
  for (std::string text : std::vector<std::string>{"", "remote_pref", "{\"a\":[1,2,3]}", std::string(1000, 'z')}) {
    EXPECT_EQ(EncryptUtils::Decrypt(EncryptUtils::Encrypt(text)), text);
    EXPECT_EQ(EncryptUtils::Encrypt(text), EncryptUtils::Encrypt(text));
  }
  // Fixed vector from an independent implementation (Python's cryptography package).
  EXPECT_EQ(EncryptUtils::Encrypt("remote_pref"), "wMkNbyvdOp/gG79ajOoxdg==");
}

namespace {
// A small record whose value tells its origin: 1 is the member default, 42 comes from Init. The
// counter is static, so it survives Forget and shows how often Init ran.
struct TestPref : BasePref<TestPref> {
  static constexpr const char* PrefName = "test_pref";
  static inline int inits = 0;
  int value = 1;
  std::string note;
  void Init() override {
    ++inits;
    value = 42;
  }
  Json ToJson() const { return Json{{"value", value}, {"note", note}}; }
  // A member missing from the JSON keeps the value it already has.
  void FromJson(const Json& j) {
    value = j.value("value", value);
    note = j.value("note", note);
  }
};
}  // namespace

TEST_F(SaveDataTest, PrefRecordInitsOnceAndReloadsSaved) {
  // Drops any cached instance, so that the next Instance call has to look in the store, find
  // nothing and run Init.
  TestPref::Forget();
  TestPref::inits = 0;
  EXPECT_EQ(TestPref::Instance().value, 42);
  TestPref::Instance().note = "kept";
  TestPref::Instance().Save();
  TestPref::Forget();  // as in a new process
  // The instance is rebuilt from the store this time. Init does not run again, or it would count a
  // second call.
  EXPECT_EQ(TestPref::Instance().note, "kept");
  EXPECT_EQ(TestPref::inits, 1);
  // The key is the encrypted name and the value is not readable text.
  std::string stored = SettingsStore::Main().GetString(EncryptUtils::Encrypt("test_pref"));
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find("kept"), std::string::npos);
  // The shared instance is static, so it is dropped again before other tests run.
  TestPref::Forget();
}

#include "engine/ui/Graphic.h"
#include "game/core/Root.h"

TEST_F(SaveDataTest, LoadingBarFillsOverItsTimeThenLoadsTheGame) {
  auto& e = Engine::Instance();
  int gameLoads = 0;
  e.RegisterScene("Game", [&] { ++gameLoads; });
  auto* go = GameObject::Create("loading");
  auto* bar = go->AddComponent<engine::ui::Image>();
  auto* root = go->AddComponent<Root>();
  root->imgFill = bar;
  root->timeLoad = 1.f;
  Frames(5);  // 0.5 s
  // Half of the one-second load has passed. The tolerance accepts about 0.29 to 0.51, so the bar
  // may lag by a frame.
  EXPECT_NEAR(bar->fillAmount, 0.4f, 0.11f);
  EXPECT_EQ(gameLoads, 0);
  Frames(8);
  // 1.3 s have passed by now, beyond the load time, and the extra frames must not request the
  // scene a second time.
  EXPECT_EQ(gameLoads, 1);
  EXPECT_FALSE(Ref<GameObject>(GameObject::Find("loading")));
}
