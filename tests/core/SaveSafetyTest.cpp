// The player's record against bad stored values, a refusing disk and a damaged file: nothing
// readable is lost, nothing unreadable is written over, and the player is told.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <fstream>

#include "CoreTestUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/GameData.h"

using namespace engine;

namespace {
// Collects in told the notices GameData gives the player. The user record and the notice handler
// are statics of GameData and outlive a test, so SetUp starts from a default record and TearDown
// takes the handler away again.
struct SaveSafetyTest : CoreTest {
  std::vector<GameData::PlayerNotice> told;
  Component* owner = nullptr;
  void SetUp() override {
    CoreTest::SetUp();
    GameData::userData = UserData();
    GameData::isDeverloper = false;
    owner = GameObject::Create("listener")->AddComponent<Component>();
    GameData::SetPlayerNoticeHandler(owner, [this](const GameData::PlayerNotice& n) { told.push_back(n); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it is replaced by an empty one before the fixture is
    // destroyed.
    GameData::SetPlayerNoticeHandler(nullptr, {});
    CoreTest::TearDown();
  }
  // Reads through the open store, so it also shows a value that has not reached the disk. A test
  // that needs what the file holds must open it anew.
  std::string Stored() { return SettingsStore::Main().GetString(GameData::DATA_USER_KEY); }
  // A failed ASSERT in here returns from Store only; the calling test goes on.
  void Store(const std::string& text) {
    SettingsStore::Main().SetString(GameData::DATA_USER_KEY, text);
    ASSERT_TRUE(SettingsStore::Main().Save());
  }
  int Told(const std::string& part) const {
    int n = 0;
    for (auto& t : told) n += t.text.find(part) != std::string::npos;
    return n;
  }
};

// Every write to a regular file fails while one of these lives (EFBIG, as a full disk fails
// them with ENOSPC); SIGXFSZ is ignored as the game ignores it.
struct NoRoomOnDisk {
  rlimit saved{};
  void (*oldHandler)(int);
  NoRoomOnDisk() {
    // Must come before the limit falls: the default action of SIGXFSZ ends the process, while with
    // the signal ignored the write just returns an error.
    oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    // Only the soft limit drops to 0. The hard limit keeps its value, so the destructor may raise
    // the soft one again without privileges.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoomOnDisk() {
    // Undone in reverse order, so the signal stays ignored until writes are allowed again.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
  }
};
}  // namespace

TEST_F(SaveSafetyTest, BadValuesTakeTheirDefaultsAndTheRecordIsKeptAside) {
  struct Case {
    const char* member;
    const char* value;
  } cases[] = {
      {"levelAtkDamage", "1099511627776"},  // 2^40: no int (get<int> made it 0)
      {"levelAtkDamage", "0"},
      {"levelHp", "-3"},
      {"levelCrit", "2.5"},
      {"levelCampaginComplete", "2147483647"},  // one more stage would overflow
      {"levelCampaginComplete", "-1"},
      {"levelCampaginComplete", "\"7\""},
      {"gold", "-50"},
      {"gold", "null"},
      {"gold", "\"lots\""},
      {"isOffMusic", "1"},
      {"idSkinHeroCurrent", "9"},
      {"idSkinSwordCurrent", "-1"},
      {"listIdSkins", "[0, 42]"},
      {"listIdHammers", "{\"5\": 1}"},
      {"dicDoingVideoGlove", "{\"99\": 1}"},
      {"dicDoingVideoSkin", "{\"3\": -2}"},
      {"listDataMissProcess", "[{\"idTypeMission\": 40, \"quantityProcess\": 1, \"isReceive\": false}]"},
      {"lastTimeReceiveRewardBonus", "\"soon\""},
  };
  UserData defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value);
    // Each case is a good record plus one bad member, for instance levelHp -3 after levelAtkSpeed
    // 7 and gold 321. The two good values must survive the load.
    std::string text = std::string("{\"isFistOpenApp\": false, \"levelAtkSpeed\": 7, \"gold\": 321, \"") + c.member +
                       "\": " + c.value + "}";
    // The base text already has a gold member, so a gold case is built without it; otherwise the
    // key would stand in the record twice.
    if (std::string(c.member) == "gold") text = std::string("{\"isFistOpenApp\": false, \"levelAtkSpeed\": 7, \"gold\": ") + c.value + "}";
    // Also removes the backup of the case before. With that copy still there, this record would go
    // to the key ending in _2 and the backup check below would fail.
    SettingsStore::Main().DeleteAll();
    Store(text);
    told.clear();
    GameData::userData = UserData();
    GameData::LoadDataUser();
    const UserData& u = GameData::userData;
    Json loaded = u.ToJson();
    // Compared as JSON, so one line serves numbers, flags, lists and maps alike.
    EXPECT_EQ(loaded[c.member], defaults.ToJson()[c.member]);
    EXPECT_EQ(u.levelAtkSpeed, 7);  // the rest of the record is there
    if (std::string(c.member) != "gold") EXPECT_EQ(u.gold, 321);
    EXPECT_EQ(SettingsStore::Main().GetString(GameData::DATA_USER_BACKUP_KEY), text);
    EXPECT_EQ(Told("could not be read"), 1);
    EXPECT_EQ(Json::parse(Stored())["levelAtkSpeed"], 7);
  }
}

// The two levels equal kMaxLevel - 1 and kMaxLevel, which makes kMaxLevel 1000000000. One more
// level on either still fits a 32-bit int, whose limit is 2147483647. No notice and no backup key
// show that the values were accepted as they are, not repaired.
TEST_F(SaveSafetyTest, TheHighestValuesInRangeLoadAndGrowWithoutOverflow) {
  Store(R"({"isFistOpenApp": false, "levelCampaginComplete": 999999999, "levelHp": 1000000000, "gold": 1e300})");
  GameData::LoadDataUser();
  EXPECT_EQ(GameData::userData.levelCampaginComplete, UserData::kMaxLevel - 1);
  EXPECT_EQ(GameData::userData.levelHp, UserData::kMaxLevel);
  EXPECT_DOUBLE_EQ(GameData::userData.gold, 1e300);
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(SettingsStore::Main().HasKey(GameData::DATA_USER_BACKUP_KEY));
}

TEST_F(SaveSafetyTest, ARecordUnderAnotherTypeTagIsKeptBeforeTheFirstLaunchSave) {
  const std::string text = R"({"isFistOpenApp": false, "levelCampaginComplete": 12, "gold": 2671})";
  Store(text);
  // Closed while SQLite edits the file directly, so that the Open below reads the changed row
  // afresh.
  SettingsStore::Main().Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/s.db").c_str(), &db), SQLITE_OK);
  // Only the type column changes and the text stays in its row. The load must treat the record as
  // unreadable and start at level 0, yet still copy the exact text to the backup key.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET type = 1 WHERE key = 'data_user_key'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(SettingsStore::Main().Open(dir + "/s.db"));
  GameData::LoadDataUser();
  EXPECT_EQ(SettingsStore::Main().GetString(GameData::DATA_USER_BACKUP_KEY), text);
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 0);
  EXPECT_EQ(Json::parse(Stored())["isFistOpenApp"], false);  // the new record is a string again
  EXPECT_EQ(Told("could not be read"), 1);
  // A second unreadable record does not replace the first copy.
  SettingsStore::Main().SetString(GameData::DATA_USER_KEY, "not json");
  SettingsStore::Main().Save();
  GameData::LoadDataUser();
  EXPECT_EQ(SettingsStore::Main().GetString(GameData::DATA_USER_BACKUP_KEY), text);
  // The later record gets a key of its own, the backup key with _2 added, so both texts survive.
  EXPECT_EQ(SettingsStore::Main().GetString(std::string(GameData::DATA_USER_BACKUP_KEY) + "_2"), "not json");
}

TEST_F(SaveSafetyTest, AFailedSaveStaysDirtyIsRetriedAndToldOnce) {
  // The retry timer runs in this component, so without it the Frames calls below would save
  // nothing.
  GameObject::Create("GameData")->AddComponent<GameData>();
  Frames(1);  // the hub starts and loads (a first launch)
  GameData::userData.gold = 100;
  ASSERT_TRUE(GameData::SaveDataUser());
  {
    NoRoomOnDisk full;
    GameData::userData.gold = 200;
    EXPECT_FALSE(GameData::SaveDataUser());
    EXPECT_TRUE(GameData::IsSaveDirty());
    GameData::userData.gold = 300;
    EXPECT_FALSE(GameData::SaveDataUser());
    // At 0.1 seconds a frame, the step the later count uses, this is 12 seconds of play with the
    // disk still refusing.
    Frames(120);  // retries on the timer, all refused
  }
  EXPECT_EQ(Told(GameData::kSaveFailedText), 1);
  EXPECT_EQ(Json::parse(Stored())["gold"], 300);  // buffered for the retry
  // Room again: the timer's retry stores the newest record, and the player hears of it.
  Frames(int(GameData::kSaveRetrySeconds / 0.1f) + 2);
  EXPECT_FALSE(GameData::IsSaveDirty());
  // The file is read through a second store after closing the first, so 300 must come from the
  // disk and not from the buffer that Stored showed earlier.
  SettingsStore::Main().Close();
  SettingsStore peek;
  ASSERT_TRUE(peek.Open(dir + "/s.db"));
  EXPECT_EQ(Json::parse(peek.GetString(GameData::DATA_USER_KEY))["gold"], 300);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().text, GameData::kSavedAgainText);
  EXPECT_FALSE(told.back().lasting);
  // The second store lets go of the file before the main one takes it back, and the test ends with
  // the main store open as it found it.
  peek.Close();
  ASSERT_TRUE(SettingsStore::Main().Open(dir + "/s.db"));
}

TEST_F(SaveSafetyTest, ADamagedFileIsRepairedAndThePlayerToldWhatWasKept) {
  struct Case {
    const char* name;
    const char* sql;  // damage done through SQLite, or none for a file that is no database
    bool recovered;
  } cases[] = {
      {"not a database", nullptr, false},
      {"prefs is a view", "ALTER TABLE prefs RENAME TO old; CREATE VIEW prefs AS SELECT * FROM old;", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsStore::Main().DeleteAll();
    Store(R"({"isFistOpenApp": false, "levelCampaginComplete": 7, "gold": 2671})");
    SettingsStore::Main().Close();
    // The view case keeps its rows in the renamed table and can still be read, so stage 7 comes
    // back. The garbage file has no rows left, so the record starts at 0.
    if (c.sql) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir + "/s.db").c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    } else {
      std::ofstream(dir + "/s.db", std::ios::trunc) << "garbage";
    }
    ASSERT_TRUE(SettingsStore::Main().Open(dir + "/s.db"));
    // Cleared after Open, so the single notice expected below has to come from LoadDataUser,
    // although the damage was met while opening.
    told.clear();
    GameData::userData = UserData();
    GameData::LoadDataUser();
    EXPECT_EQ(GameData::userData.levelCampaginComplete, c.recovered ? 7 : 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].text.find("damaged"), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find(c.recovered ? "recovered" : "starts anew"), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find("s.db.damaged-"), std::string::npos) << told[0].text;
    EXPECT_EQ(Json::parse(Stored())["levelCampaginComplete"], c.recovered ? 7 : 0);
    // Removes the files set aside in this case, so the next one starts without them.
    for (auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) std::filesystem::remove(e.path());
  }
}
