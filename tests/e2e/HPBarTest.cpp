// The bar over the hero's target, as drawn, in a real battle: the bot plays through the
// pad and the screens, and each frame the test reads the target's hit points and the world
// quads of its bar (fill, visibility, colour) the way the renderer takes them.
#include <algorithm>
#include <cmath>
#include <optional>

#include "E2eWorld.h"
#include "engine/io/Resources.h"
#include "engine/render/WorldUI.h"
#include "game/bot/BattleSense.h"
#include "game/monsters/MonsterBase.h"

namespace {

struct DrawnBar {
  bool shown = false, trailShown = false;
  float bar = 0.f, trail = 0.f;
  glm::vec4 color{0.f};
};

std::optional<DrawnBar> ReadDrawnBar(MonsterBase* m) {
  engine::Transform* bar = m->transform()->FindDeep("imgHPBar");
  engine::Transform* trail = m->transform()->FindDeep("imgHPBarEffect");
  if (!bar || !trail) return std::nullopt;
  auto* qb = bar->gameObject()->GetComponent<engine::render::WorldQuad>();
  auto* qt = trail->gameObject()->GetComponent<engine::render::WorldQuad>();
  if (!qb || !qt) return std::nullopt;
  DrawnBar d;
  d.shown = bar->gameObject()->activeInHierarchy() && qb->visible;
  d.trailShown = trail->gameObject()->activeInHierarchy() && qt->visible;
  d.bar = std::clamp(qb->fillAmount(), 0.f, 1.f);  // drawn fills saturate at empty and full
  d.trail = std::clamp(qt->fillAmount(), 0.f, 1.f);
  d.color = qb->GetColor();
  return d;
}

// The fill a bar of `layers` layers shows at hp of max.
float ExpectedFill(float hp, float max, int layers) {
  float per = max / layers;
  int layer = std::clamp(static_cast<int>(std::trunc(hp / per)), 0, layers - 1);
  return std::clamp((hp - per * layer) / per, 0.f, 1.f);
}

int LayersOf(const char* prefab) {
  auto j = engine::Resources::LoadJson(prefab);
  for (const auto& c : (*j)["components"])
    if (c.value("type", "") == "UIHPBar") return static_cast<int>(c["colorHPs"].size());
  return 0;
}

struct BarCase {
  int stage;
  const char* barPrefab;
};

struct HPBarInBattle : E2eWorld, ::testing::WithParamInterface<BarCase> {};

}  // namespace

TEST_P(HPBarInBattle, TargetBarAndTrailFallWithItsHitPoints) {
  const BarCase c = GetParam();
  BootGame(31);
  const int layers = LayersOf(c.barPrefab);
  ASSERT_GT(layers, 0);
  UserData& u = GameData::userData;  // a hero strong enough to land blows at this stage
  u.levelAtkDamage = u.levelHp = 1 + c.stage;
  u.levelAtkSpeed = u.levelCrit = 1 + c.stage / 2;

  int hits = 0, trailSteps = 0, colours = 0;
  float lowest = 1.f;
  MonsterBase* last = nullptr;
  float lastHp = 0.f;
  DrawnBar before;
  AutoplayOptions o;
  o.stageFrom = o.stageTo = c.stage;
  o.maxAttemptsPerStage = 1;
  o.maxSecondsPerBattle = 90.0;
  o.policy.buyUpgrades = false;
  o.afterFrame = [&] {
    BattleSense sense;
    if (!sense.Read() || !sense.target || !sense.target->isLive) {
      last = nullptr;
      return true;
    }
    MonsterBase* m = sense.target;
    auto drawn = ReadDrawnBar(m);
    EXPECT_TRUE(drawn) << m->gameObject()->name() << " has no drawable bar";
    if (!drawn) return false;
    const float max = m->_data.hp;
    if (m == last && m->hp < lastHp) {
      ++hits;
      EXPECT_TRUE(drawn->shown);
      EXPECT_NEAR(drawn->bar, ExpectedFill(m->hp, max, layers), 1e-3f) << "hp " << m->hp << " of " << max;
      // The trail shows the loss: it starts from where the bar was (or higher) and stays over it.
      EXPECT_TRUE(drawn->trailShown || drawn->bar >= before.bar);
      if (drawn->bar < before.bar) EXPECT_GE(drawn->trail, before.bar - 1e-3f);
      if (drawn->color != before.color) ++colours;
      lowest = std::min(lowest, drawn->bar);
    } else if (m == last && m->hp == lastHp && before.trailShown && drawn->trailShown && drawn->trail > drawn->bar) {
      // No blow this frame: the trail drains toward the bar at 0.3 of the bar per second.
      const float dt = engine::Time::deltaTime;
      if (dt > 0.f && before.trail < 1.f) {
        EXPECT_NEAR(before.trail - drawn->trail, 0.3f * dt, 0.02f * dt + 1e-4f);
        ++trailSteps;
      }
    }
    if (drawn->trailShown) EXPECT_GT(drawn->trail, drawn->bar - 1e-3f) << "a trail left under its bar";
    last = m;
    lastHp = m->hp;
    before = *drawn;
    return hits < 12 || trailSteps < 30 || (layers > 1 && colours < 1);
  };
  PlayStages(o);
  EXPECT_GE(hits, 12);
  EXPECT_GE(trailSteps, 30);
  EXPECT_LT(lowest, 0.75f) << "the bar never fell far";
  if (layers > 1) EXPECT_GE(colours, 1) << "the bar never changed layer";
  std::printf("stage %d: %d hits seen on the drawn bar, %d trail steps, %d layer changes, lowest fill %.2f\n",
              c.stage, hits, trailSteps, colours, lowest);
}

INSTANTIATE_TEST_SUITE_P(Stages, HPBarInBattle,
                         ::testing::Values(BarCase{3, "Monsters/Common/HPBar"},
                                           BarCase{10, "Monsters/Common/HPBarBoss"}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });
