// "Please check network!" comes up where it covers no control of the screen it answers.
#include "FlowWorld.h"
#include "game/ui/PopupToastMessage.h"

namespace {
// The toast's drawn rectangle, and every usable button drawn over or under it.
std::vector<std::string> CoveredControls() {
  auto& ui = engine::ui::UISystem::Instance();
  engine::GameObject* toast = UIManager::Instance()->toast->gameObject();
  // One snapshot serves both passes below: the first finds the toast's box, the second tests the
  // buttons against it.
  auto items = ui.DisplayList();
  engine::ui::Rect box{};
  bool have = false;
  for (const auto& it : items) {
    // The graphic drawn may sit on a child of the toast, so its parents are walked up to the root.
    // The first match gives the box, and later graphics of the toast don't widen it.
    for (auto* t = it.graphic->transform(); t; t = t->parent())
      if (t->gameObject() == toast) {
        box = it.pixels, have = true;
        break;
      }
    if (have) break;
  }
  // An ASSERT can't be used in a function that returns a value, so the scan goes on even after
  // this fails.
  EXPECT_TRUE(have) << "no toast drawn";
  std::vector<std::string> covered;
  for (const auto& it : items) {
    auto* b = it.graphic->gameObject()->GetComponent<engine::ui::Button>();
    // Only a graphic on the button's own object counts, so a label inside a button isn't listed as
    // well. Buttons that are disabled or less than half opaque are passed over.
    if (!b || !b->IsInteractable() || it.alpha < 0.5f) continue;
    const auto& r = it.pixels;
    // The comparisons are strict, so boxes that merely share an edge don't overlap: a toast ending
    // at x = 300 doesn't cover a button starting at 300.
    if (r.min.x < box.max.x && r.max.x > box.min.x && r.min.y < box.max.y && r.max.y > box.min.y)
      covered.push_back(b->gameObject()->name());
  }
  return covered;
}
void ExpectToastClear(const char* where) {
  SCOPED_TRACE(where);
  FlowWorld::Seconds(0.4f);  // the toast has come in
  // Each covered button is a failure of its own that doesn't stop the test, so one run lists them
  // for all the screens it reaches.
  for (const std::string& name : CoveredControls()) ADD_FAILURE() << "the toast covers " << name << " on " << where;
}
}  // namespace

TEST_F(FlowWorld, ToastsCoverNoControlOfTheScreenTheyAnswer) {
  BootGame(3, 4242);
  // No video is ever ready: every rewarded choice answers with the toast.
  Vantor::DesktopAdNetwork::settings.fillRate = 0.0;
  ToHome();
  ASSERT_FALSE(HasFatalFailure());
  Tap(Centre(HomeWidget("btPlay")));
  ASSERT_TRUE(RunUntil([] { return Screen("ui_prepare_battle") != nullptr; }, 3.0));
  Seconds(0.5f);
  Tap(Centre(Widget(Screen("ui_prepare_battle"), "btUseKatana")));
  ExpectToastClear("the weapon choice");
  Seconds(3.f);
  Tap(Centre(Widget(Screen("ui_prepare_battle"), "btNothanks")));
  ASSERT_TRUE(RunUntil([] { return GamePlayController::_state == GameState::PLAYING && TheHero(); }, 5.0));
  RemoteConfig::CONFIG.enableInGameInter = false;
  // Zero is for the direct call below, which has to bring up the offer; the limit is raised again
  // before the long wait for the revive screen.
  RemoteConfig::CONFIG.maxTimeShowBonus = 0.f;
  GamePlayController::instance->CheckShowBonusPowerUp();
  ASSERT_TRUE(RunUntil([] { return Screen("ui_powerup") != nullptr; }, 3.0));
  Seconds(0.5f);
  engine::GameObject* offer = Screen("ui_powerup");
  for (auto* b : offer->GetComponentsInChildren<engine::ui::Button>())
    if (b->IsInteractable() && b->gameObject()->name() != "btNo") {
      // One tap is enough, and leaving the loop here means the button list isn't read again after
      // the tap.
      Tap(Centre(b->gameObject()));
      break;
    }
  ExpectToastClear("the power-up offer");
  Tap(Centre(Widget(Screen("ui_powerup"), "btNo")));
  RemoteConfig::CONFIG.maxTimeShowBonus = 1e6f;
  Seconds(3.f);
  TheHero()->data->hp = 1.f;
  ASSERT_TRUE(RunUntil([] { return Screen("ui_revive") != nullptr; }, 90.0));
  Seconds(0.6f);
  Tap(Centre(Widget(Screen("ui_revive"), "btNo")));
  ASSERT_TRUE(RunUntil([] { return Screen("ui_endgame") != nullptr; }, 3.0));
  Seconds(0.6f);
  Tap(Centre(Widget(Screen("ui_endgame"), "btWatchVideo")));
  ExpectToastClear("the end screen");
}
