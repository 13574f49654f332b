// Small signs on the battle layout and the end screen, read from what is drawn.
#include <string>

#include "E2eWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace {

// Every text drawn this frame that satisfies `pick`.
template <class F>
std::string DrawnText(F&& pick) {
  for (const auto& item : engine::ui::UISystem::Instance().DisplayList())
    if (auto* t = dynamic_cast<engine::ui::Text*>(item.graphic); t && item.alpha > 0.5f && pick(t->text)) return t->text;
  return {};
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Taking the plain reward shows what was paid before the screen closes.
TEST_F(E2eWorld, PaidRewardIsShown) {
  BootGame(21);
  std::string paid;
  AutoplayOptions o;
  o.stageFrom = o.stageTo = 6;
  o.maxAttemptsPerStage = 1;
  o.policy.buyUpgrades = false;
  o.policy.watchEndVideo = false;
  UserData& u = GameData::userData;
  u.levelAtkDamage = u.levelHp = 8;
  u.levelAtkSpeed = u.levelCrit = 4;
  o.afterFrame = [&] {
    if (paid.empty()) paid = DrawnText([](const std::string& t) { return t.size() > 1 && t[0] == '+' && EndsWith(t, " GOLD"); });
    return true;
  };
  AutoplayReport r = PlayStages(o);
  ASSERT_EQ(r.stages.size(), 1u);
  const StageReport& s = r.stages[0];
  ASSERT_NE(s.result, "unfinished");
  // The toast names the end screen's payment: the gold it shows was credited.
  ASSERT_FALSE(paid.empty()) << "no \"+gold\" after the plain reward";
  const double shown = std::stod(paid.substr(1));
  EXPECT_GT(shown, 0.0);
  EXPECT_LE(shown, s.goldAfter - s.goldBefore + 0.5);
  std::printf("paid toast \"%s\" (gold %.0f -> %.0f)\n", paid.c_str(), s.goldBefore, s.goldAfter);
}
