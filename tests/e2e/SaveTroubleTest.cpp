// The player's progress when the disk refuses it or the save file is damaged, seen in the
// running game: taps go in as pointer events, the check reads the popups on screen and the
// record on disk.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "E2eWorld.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIManager.h"

namespace {
engine::GameObject* Widget(const std::string& name) {
  auto* ui = UIManager::Instance();
  if (HomeManager::Instance)
    if (auto* t = HomeManager::Instance->transform()->FindDeep(name)) return t->gameObject();
  if (auto* t = ui->transform()->FindDeep(name)) return t->gameObject();
  return engine::GameObject::Find(name);
}

void Tap(const std::string& name) {
  auto* w = Widget(name);
  ASSERT_TRUE(w) << name;
  glm::vec2 px = engine::ui::Canvas::CanvasToScreen(engine::ui::WorldFrameOf(w).CanvasRect().center());
  engine::Input::PushPointer({engine::PointerPhase::Down, px, 0});
  engine::Engine::Instance().Tick(1.f / 30.f);
  engine::Input::PushPointer({engine::PointerPhase::Up, px, 0});
  engine::Engine::Instance().Tick(1.f / 30.f);
}

// The text of the permanent popup `popup` ("notice", "toast") when it is on screen.
std::string OnScreen(const std::string& popup) {
  auto* p = UIManager::Instance()->transform()->FindDeep(popup);
  if (!p || !p->gameObject()->activeInHierarchy()) return "";
  auto* t = p->FindDeep("textContent");
  auto* text = t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : "";
}

struct NoRoomOnDisk {
  rlimit saved{};
  NoRoomOnDisk() {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoomOnDisk() { setrlimit(RLIMIT_FSIZE, &saved); }
};

bool HomeShown() {
  auto* w = Widget("btUpgradAtk");
  return w && w->activeInHierarchy();
}
}  // namespace

TEST_F(E2eWorld, AnUpgradeTheDiskRefusesIsToldKeptAndSavedWhenThereIsRoom) {
  BootGame();
  ASSERT_TRUE(RunUntil(HomeShown, 20.0));
  GameData::userData.gold = 1e6;  // as a long campaign would have earned
  int before = GameData::userData.levelAtkDamage;
  {
    NoRoomOnDisk full;
    Tap("btUpgradAtk");
    ASSERT_EQ(GameData::userData.levelAtkDamage, before + 1);
    EXPECT_TRUE(GameData::IsSaveDirty());
    EXPECT_EQ(OnScreen("notice"), GameData::kSaveFailedText);
    RunUntil([] { return false; }, 1.0);  // the popup opens, the player reads it
    Tap("btnYes");
    RunUntil([] { return false; }, 1.0);  // and it closes
    Tap("btUpgradAtk");  // a second refused save says nothing new
    EXPECT_EQ(OnScreen("notice"), "");
    RunUntil([] { return false; }, 12.0);  // the timer's retries fail too
    EXPECT_EQ(OnScreen("notice"), "");
  }
  ASSERT_TRUE(RunUntil([] { return !GameData::IsSaveDirty(); }, GameData::kSaveRetrySeconds + 1.0));
  EXPECT_EQ(OnScreen("toast"), GameData::kSavedAgainText);
  auto stored = engine::Json::parse(engine::SettingsStore::Main().GetString(GameData::DATA_USER_KEY));
  EXPECT_EQ(stored["levelAtkDamage"], before + 2);
  // The newest record is the one on disk after a restart.
  Shutdown();
  engine::SettingsStore check;
  ASSERT_TRUE(check.Open(saveDir + "/settings.db"));
  EXPECT_EQ(engine::Json::parse(check.GetString(GameData::DATA_USER_KEY))["levelAtkDamage"], before + 2);
}

TEST_F(E2eWorld, ADamagedSaveFileIsToldOnTheHomeScreenAndKeptBeside) {
  std::filesystem::create_directories(saveDir);
  std::ofstream(saveDir + "/settings.db") << "SQLite format 2 (not really)";
  BootGame();
  ASSERT_TRUE(RunUntil(HomeShown, 20.0));
  std::string text = OnScreen("notice");
  EXPECT_NE(text.find("damaged"), std::string::npos) << text;
  EXPECT_NE(text.find("settings.db.damaged-"), std::string::npos) << text;
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(saveDir))
    kept += e.path().filename().string().rfind("settings.db.damaged-", 0) == 0;
  EXPECT_EQ(kept, 1);
  RunUntil([] { return false; }, 1.0);
  Tap("btnYes");
  RunUntil([] { return false; }, 1.0);
  EXPECT_EQ(OnScreen("notice"), "");
  // The game goes on from a first launch and saves as usual.
  EXPECT_FALSE(GameData::IsSaveDirty());
  EXPECT_FALSE(GameData::userData.isFistOpenApp);
}
