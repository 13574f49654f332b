// Every screen shape the game supports, from a 4:3 tablet to a 21:9 phone and a landscape
// window: the screens are opened the way a player opens them (taps at screen positions) and
// no control may leave the window or overlap another control or a label of the same screen.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "E2eWorld.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "game/core/StaticGameData.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/bot/PointerDriver.h"
#include "game/ui/BaseUI.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIManager.h"

namespace {

struct Placed {
  engine::GameObject* go;
  engine::ui::Rect px;
  bool control;  // a button or switch; otherwise a label
};

bool Within(const engine::GameObject* g, const engine::GameObject* root) {
  return g == root || g->transform()->IsChildOf(root->transform());
}

std::string PathOf(const engine::GameObject* g) {
  std::string s = g->name();
  for (auto* t = g->transform()->parent(); t; t = t->parent()) s = t->gameObject()->name() + "/" + s;
  return s;
}

std::string Str(const engine::ui::Rect& r) {
  char b[96];
  std::snprintf(b, sizeof b, "[%.0f,%.0f - %.0f,%.0f]", r.min.x, r.min.y, r.max.x, r.max.y);
  return b;
}

// Controls and labels drawn for the screen under `root`, with their window rectangles.
std::vector<Placed> Collect(engine::GameObject* root) {
  std::vector<Placed> out;
  std::set<engine::GameObject*> seen;
  for (const auto& item : engine::ui::UISystem::Instance().DisplayList()) {
    engine::GameObject* g = item.graphic->gameObject();
    if (!Within(g, root) || item.alpha < 0.5f) continue;
    // The control a graphic belongs to, if any.
    engine::GameObject* control = nullptr;
    for (auto* t = g->transform(); t && Within(t->gameObject(), root); t = t->parent())
      if (auto* s = t->gameObject()->GetComponent<engine::ui::Selectable>(); s && s->isActiveAndEnabled()) {
        control = t->gameObject();
        break;
      }
    if (control) {
      if (!seen.insert(control).second) continue;
      engine::ui::Rect r = engine::ui::WorldFrameOf(control).CanvasRect();
      out.push_back({control, {engine::ui::Canvas::CanvasToScreen(r.min), engine::ui::Canvas::CanvasToScreen(r.max)}, true});
    } else if (auto* text = dynamic_cast<engine::ui::Text*>(item.graphic); text && !text->text.empty()) {
      out.push_back({g, item.pixels, false});
    }
  }
  return out;
}

float Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return hi.x > lo.x && hi.y > lo.y ? (hi.x - lo.x) * (hi.y - lo.y) : 0.f;
}

// The faults of one screen as text, one per line.
std::string Check(engine::GameObject* root, const std::string& screen) {
  const float w = static_cast<float>(engine::Input::screenWidth()), h = static_cast<float>(engine::Input::screenHeight());
  std::string faults;
  auto items = Collect(root);
  int controls = 0;
  for (const auto& p : items) {
    if (!p.control) continue;
    ++controls;
    if (p.px.min.x < -1 || p.px.min.y < -1 || p.px.max.x > w + 1 || p.px.max.y > h + 1)
      faults += screen + ": " + PathOf(p.go) + " " + Str(p.px) + " leaves the window\n";
  }
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Placed &a = items[i], &b = items[j];
      if (!a.control && !b.control) continue;  // two labels may share a panel
      if (Within(a.go, b.go) || Within(b.go, a.go)) continue;
      if (Overlap(a.px, b.px) > 4.f)
        faults += screen + ": " + PathOf(a.go) + " " + Str(a.px) + " overlaps " + PathOf(b.go) + " " + Str(b.px) + "\n";
    }
  if (controls == 0) faults += screen + ": no control drawn\n";
  return faults;
}

struct Shape {
  int w, h;
};

struct ScreenShapes : E2eWorld, ::testing::WithParamInterface<Shape> {
  PointerDriver pointer;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      pointer.Flush();
      engine::Engine::Instance().Tick(1.f / 30.f);
    }
  }
  bool Tap(engine::GameObject* control) {
    if (!control || !control->activeInHierarchy()) return false;
    engine::ui::Rect r = engine::ui::WorldFrameOf(control).CanvasRect();
    glm::vec2 c = engine::ui::Canvas::CanvasToScreen(r.center());
    engine::GameObject* hit = engine::ui::UISystem::Instance().Raycast(c);
    if (!hit || !Within(hit, control)) return false;
    pointer.Tap(c);
    Frames(20);  // the press, the release, and the screen's opening animation
    return true;
  }
  engine::GameObject* Top() {
    BaseUI* ui = UIManager::Instance() ? UIManager::Instance()->TopUI() : nullptr;
    return ui ? ui->gameObject() : nullptr;
  }
};

}  // namespace

TEST_P(ScreenShapes, NoControlLeavesTheWindowOrOverlapsAnother) {
  const Shape s = GetParam();
  engine::Input::SetScreenSize(s.w, s.h);
  BootGame(3);
  ASSERT_TRUE(RunUntil([] { return HomeManager::Instance && engine::Engine::Instance().activeSceneName() == "Game"; }, 15.0));
  Frames(45);
  HomeManager* home = HomeManager::Instance.get();
  std::string faults = Check(home->objLobby, "home");
  // Each screen of the lobby, opened by its button and closed by its own close button.
  for (auto [button, name] : std::vector<std::pair<engine::ui::Button*, std::string>>{
           {home->btSetting, "settings"}, {home->btMission, "missions"}, {home->btShopSkin, "shop"}}) {
    ASSERT_TRUE(Tap(button->gameObject())) << name;
    engine::GameObject* top = Top();
    ASSERT_TRUE(top) << name << " did not open";
    faults += Check(top, name);
    auto* close = top->transform()->FindDeep("btClose");
    if (!close) close = top->transform()->FindDeep("btBack");
    ASSERT_TRUE(close && Tap(close->gameObject())) << name << " has no close button to tap";
    Frames(20);
  }
  // A returning player: the stage about to be played is not the template's "1".
  GameData::userData.levelCampaginComplete = 4;
  ASSERT_TRUE(Tap(home->btPlay->gameObject()));
  engine::GameObject* prepare = Top();
  ASSERT_TRUE(prepare);
  faults += Check(prepare, "weapon choice");
  // Whatever shows a stage number while the choice is open names the one about to be played.
  for (const auto& item : engine::ui::UISystem::Instance().DisplayList())
    if (auto* t = dynamic_cast<engine::ui::Text*>(item.graphic); t && item.alpha > 0.5f)
      for (const char* word : {"STAGE ", "LEVEL "})
        if (t->text.rfind(word, 0) == 0)
          EXPECT_EQ(t->text.substr(6), std::to_string(GameData::userData.levelCampaginComplete + 1))
              << PathOf(t->gameObject()) << " shows \"" << t->text << "\" over the weapon choice";
  GameData::userData.levelCampaginComplete = 0;  // the first battle is free: no video to wait for
  auto* gloves = prepare->transform()->FindDeep("btUsePunch");
  ASSERT_TRUE(gloves && Tap(gloves->gameObject()));
  Frames(60);
  faults += Check(home->objIngame, "battle");
  EXPECT_EQ(faults, "") << s.w << "x" << s.h;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{540, 960}, Shape{540, 1170}, Shape{768, 1024}, Shape{1280, 720},
                                           Shape{540, 1260}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The lobby shows the hero dressed in what the record has equipped, in the gloves' idle pose,
// standing in the view above the play button; the battle takes it away.
TEST_F(E2eWorld, LobbyShowsTheHeroInTheEquippedSkinAndGloves) {
  engine::Input::SetScreenSize(540, 1170);
  BootGame(4);
  ASSERT_TRUE(RunUntil([] { return HomeManager::Instance && engine::Engine::Instance().activeSceneName() == "Game"; }, 15.0));
  // What the shop would have equipped; the next lobby (a battle's end reloads it) wears it.
  GameData::userData.idSkinHeroCurrent = 2;
  GameData::userData.idSkinGloveCurrent = 1;
  engine::Engine::Instance().LoadScene("Game");
  RunUntil([] { return false; }, 1.0);
  engine::GameObject* hero = engine::GameObject::Find("HeroLobbyModel");
  ASSERT_TRUE(hero && hero->activeInHierarchy());
  const auto& sd = GameData::staticData();
  engine::Transform* body = hero->transform()->FindDeep("Torso");
  ASSERT_TRUE(body) << hero->transform()->childCount() << " children, parent "
                    << (hero->transform()->parent() ? hero->transform()->parent()->gameObject()->name() : "none");
  auto* r = body->gameObject()->GetComponent<engine::render::MeshRenderer>();
  ASSERT_TRUE(r && r->sharedMaterial());
  EXPECT_EQ(r->sharedMaterial(), engine::render::Material::Load(sd.dataSkins[2].skin));
  for (const char* point : {"GlovePointL", "GlovePointR"}) {
    engine::Transform* p = hero->transform()->FindDeep(point);
    ASSERT_TRUE(p && p->gameObject()->activeInHierarchy() && p->childCount() == 1) << point;
    EXPECT_EQ(p->GetChild(0)->gameObject()->name(), engine::Prefab::Load(sd.dataGloves[1].model)->value("name", ""));
  }
  EXPECT_FALSE(hero->transform()->FindDeep("SwordPoint")->gameObject()->activeInHierarchy());
  auto* anim = hero->GetComponentInChildren<engine::Animator>();
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->currentStateName(), "IdleGlove");
  // Seen by the camera: the feet in the band above the play button, the head below the label.
  auto* cam = engine::render::Camera::main();
  ASSERT_TRUE(cam);
  glm::vec3 feet = cam->WorldToScreenPoint(hero->transform()->position());
  engine::ui::Rect play = engine::ui::WorldFrameOf(HomeManager::Instance->btPlay->gameObject()).CanvasRect();
  EXPECT_GT(feet.y, engine::ui::Canvas::CanvasToScreen(play.max).y);
  EXPECT_NEAR(feet.x, 270.f, 2.f);
  // A battle hides it.
  HomeManager::Instance->PlayGame();
  engine::Engine::Instance().Tick(1.f / 30.f);
  EXPECT_FALSE(hero->activeInHierarchy());
}
