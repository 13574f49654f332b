// The interface toolkit without a renderer: layout, sorting, pointer routing, widgets, clips.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw2DPainter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Register.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIClip.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Gives each test an empty engine with the interface system installed and a 540 x 960 window.
// Layout is written in reference units and pointer positions in window pixels, so at this size a
// pixel is two units.
class Toolkit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Component registration happens once per process, while the engine, input and pointers are
    // reset for each test.
    static bool reg = false;
    if (!reg) RegisterComponents();
    reg = true;
    Engine::Instance().Reset();
    Input::Reset();
    Input::SetScreenSize(540, 960);  // half the 1080 x 1920 reference
    UISystem::Install();
    UISystem::Instance().ResetPointers();
  }
  void TearDown() override { Engine::Instance().Reset(); }

  GameObject* Make(const char* json) { return Prefab::InstantiateJson(Json::parse(json)); }
  // Press and release at one spot by pointer 0, with no engine tick in between, so the result can
  // be checked as soon as this returns.
  static void Click(glm::vec2 px) {
    UISystem::Instance().Dispatch({PointerPhase::Down, px, 0});
    UISystem::Instance().Dispatch({PointerPhase::Up, px, 0});
  }
};

TEST_F(Toolkit, RectsFollowAnchorsPivotAndScaleFromTheReferenceResolution) {
  auto* root = Make(R"({"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Corner","components":[{"type":"RectTransform","anchor":"bottomright","size":[200,100],"pos":[-20,20]},{"type":"Image"}]},
    {"name":"Panel","components":[{"type":"RectTransform","anchor":"stretch","size":[-100,-200]}],"children":[
      {"name":"Half","scale":0.5,"components":[{"type":"RectTransform","anchor":"center","size":[400,400]},{"type":"Image"}]}]}]})");
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 0.5f);
  // In reference units the corner box ends 20 short of the right edge, at 1060, and starts 200
  // before that, at 860; vertically it runs from 20 to 120.
  Rect corner = WorldFrameOf(root->transform()->Find("Corner")->gameObject()).CanvasRect();
  EXPECT_EQ(corner.min, glm::vec2(1080 - 20 - 200, 20));
  EXPECT_EQ(corner.max, glm::vec2(1080 - 20, 120));
  Frame panel = WorldFrameOf(root->transform()->Find("Panel")->gameObject());
  // With a stretch anchor the size is added to the parent's: 1080 - 100 = 980 wide and 1920 - 200
  // = 1720 high.
  EXPECT_EQ(panel.local.size(), glm::vec2(980, 1720));
  // Scaled about its pivot (the centre of the screen): 400 units become 200.
  Rect half = WorldFrameOf(root->transform()->Find("Panel/Half")->gameObject()).CanvasRect();
  EXPECT_EQ(half.min, glm::vec2(540 - 100, 960 - 100));
  EXPECT_EQ(half.size(), glm::vec2(200, 200));

  // Other window shapes: the whole reference area fits, the extra room goes to the long side
  // and the corner stays pinned to its edge.
  struct Shape {
    int w, h;
    float scale;
  };
  // The expected scale is the smaller of w / 1080 and h / 1920. For 768 x 1024 these are 0.711 and
  // 0.533, so height decides; for 540 x 1170 they are 0.5 and 0.609, so width does.
  for (Shape s : {Shape{1080, 960, 0.5f}, Shape{540, 1170, 0.5f}, Shape{768, 1024, 1024.f / 1920.f},
                  Shape{1280, 720, 0.375f}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Input::SetScreenSize(s.w, s.h);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), s.scale);
    // The window measured in reference units: 768 x 1024 at 0.533 gives 1440 x 1920, so the width
    // has room to spare. The small tolerance absorbs float division.
    glm::vec2 units = glm::vec2(s.w, s.h) / Canvas::ScaleFactor();
    EXPECT_GE(units.x, 1080.f - 1e-2f);
    EXPECT_GE(units.y, 1920.f - 1e-2f);
    // The first entry drawn is the Corner image. In the 1280 x 720 window its right edge is 1280 -
    // 7.5 = 1272.5 and its bottom edge 7.5.
    Rect px = UISystem::Instance().DisplayList().front().pixels;
    EXPECT_NEAR(px.max.x, s.w - 20 * Canvas::ScaleFactor(), 1e-3);
    EXPECT_NEAR(px.min.y, 20 * Canvas::ScaleFactor(), 1e-3);  // window pixels count up from the bottom
  }
}

// The low canvas has the higher sortingOrder, 5 against 0, so the popup can win the press only
// through its sorting layer. Its 400 x 200 button covers pixels 170 to 370 by 430 to 530, while
// the low button fills the window.
TEST_F(Toolkit, PressGoesToTheTopmostTargetOfTheHighestCanvas) {
  auto* low = Make(R"({"name":"Low","components":[{"type":"Canvas","sortingOrder":5}],"children":[
    {"name":"B","components":[{"type":"RectTransform","anchor":"stretch"},{"type":"Image"},{"type":"Button"}]}]})");
  auto* high = Make(R"({"name":"High","components":[{"type":"Canvas","sortingLayer":"Popup","sortingOrder":0}],"children":[
    {"name":"B","components":[{"type":"RectTransform","size":[400,200]},{"type":"Image"},{"type":"Button"}],
     "children":[{"name":"Label","components":[{"type":"RectTransform","anchor":"stretch"},{"type":"Text","text":"OK","raycast":true}]}]}]})");
  int lowClicks = 0, highClicks = 0;
  low->transform()->Find("B")->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++lowClicks; });
  high->transform()->Find("B")->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++highClicks; });

  Click({270, 480});  // centre: over both; the label's hit walks up to its button
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  Click({20, 20});  // outside the popup button
  EXPECT_EQ(lowClicks, 1);

  // An alpha group that lets hits through, then a hidden popup: the low button gets them.
  auto* group = high->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Click({270, 480});
  EXPECT_EQ(lowClicks, 2);
  // Blocking is switched back on first, so the next click reaches the low button because the popup
  // button is inactive and not because of the group.
  group->blocksRaycasts = true;
  high->transform()->Find("B")->gameObject()->SetActive(false);
  Click({270, 480});
  EXPECT_EQ(lowClicks, 3);
  EXPECT_EQ(highClicks, 1);
}

TEST_F(Toolkit, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  auto* root = Make(R"({"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"A","components":[{"type":"RectTransform","anchor":"left","size":[200,200]},{"type":"Image"},{"type":"Button"}]},
    {"name":"B","components":[{"type":"RectTransform","anchor":"right","size":[200,200]},{"type":"Image"},{"type":"Button"}]}]})");
  auto* a = root->transform()->Find("A")->gameObject()->GetComponent<Button>();
  int clicks = 0;
  a->onClick.AddListener([&] { ++clicks; });
  // Placed between the two counting listeners, so a completed click adds 2 if the fault is
  // contained and 1 if it cuts the list short.
  a->onClick.AddListener([] { throw std::runtime_error("listener fault"); });
  a->onClick.AddListener([&] { ++clicks; });
  auto& sys = UISystem::Instance();
  // Each button is 200 units, or 100 pixels, wide: A spans x 0 to 100 and B spans 440 to 540, so
  // 50 lies in A and 500 in B.
  sys.Dispatch({PointerPhase::Down, {50, 480}, 0});
  EXPECT_TRUE(a->isPressed());
  EXPECT_TRUE(sys.IsPointerOverUI(0));
  sys.Dispatch({PointerPhase::Up, {500, 480}, 0});  // released over B
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(sys.IsPointerOverUI(0));  // still known after the release, for this frame's readers
  sys.Dispatch({PointerPhase::Down, {270, 100}, 0});  // a press on nothing
  EXPECT_FALSE(sys.IsPointerOverUI(0));
  sys.Dispatch({PointerPhase::Up, {270, 100}, 0});
  EXPECT_FALSE(a->isPressed());
  Click({50, 480});
  EXPECT_EQ(clicks, 2);  // the throwing listener is logged and the rest still run
  // Three ways of switching the button off follow: its own flag, the component's enabled state and
  // a group on the parent. Each of the first two is undone before the next, so every click tests a
  // single cause, and the count has to stay at 2.
  a->interactable = false;
  Click({50, 480});
  a->interactable = true;
  a->SetEnabled(false);  // a disabled button component answers nothing
  Click({50, 480});
  a->SetEnabled(true);
  root->AddComponent<CanvasGroup>()->interactable = false;
  Click({50, 480});
  EXPECT_EQ(clicks, 2);
}

TEST_F(Toolkit, ToggleGroupKeepsOneTabOnAndReportsBothChanges) {
  auto* root = Make(R"({"name":"C","components":[{"type":"Canvas"},{"type":"ToggleGroup"}],"children":[
    {"name":"T0","components":[{"type":"RectTransform","anchor":"topleft","size":[100,100]},{"type":"Image"},{"type":"Toggle","isOn":true,"group":true,"graphic":"T0/On"}],
     "children":[{"name":"On","components":[{"type":"Image"}]}]},
    {"name":"T1","components":[{"type":"RectTransform","anchor":"topright","size":[100,100]},{"type":"Image"},{"type":"Toggle","group":true,"graphic":"T1/On"}],
     "children":[{"name":"On","components":[{"type":"Image"}]}]}]})");
  auto* t0 = root->transform()->Find("T0")->gameObject()->GetComponent<Toggle>();
  auto* t1 = root->transform()->Find("T1")->gameObject()->GetComponent<Toggle>();
  std::vector<std::string> log;
  t0->onValueChanged.AddListener([&](bool v) { log.push_back(std::string("t0=") + (v ? "1" : "0")); });
  t1->onValueChanged.AddListener([&](bool v) { log.push_back(std::string("t1=") + (v ? "1" : "0")); });
  EXPECT_FALSE(root->transform()->Find("T1/On")->gameObject()->activeSelf());
  // T1 covers units 980 to 1080 by 1820 to 1920, which is pixels 490 to 540 by 910 to 960. The
  // press at (515, 910) is therefore on its lower edge, which counts as inside.
  Click({1030 / 2.f, 910});  // T1 (top right, in pixels)
  EXPECT_TRUE(t1->isOn);
  EXPECT_FALSE(t0->isOn);
  EXPECT_TRUE(root->transform()->Find("T1/On")->gameObject()->activeSelf());
  EXPECT_FALSE(root->transform()->Find("T0/On")->gameObject()->activeSelf());
  // The order is part of the contract: the tab being left reports off before the new one reports
  // on.
  EXPECT_EQ(log, (std::vector<std::string>{"t0=0", "t1=1"}));
  Click({1030 / 2.f, 910});  // the tab that is on stays on
  EXPECT_TRUE(t1->isOn);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Toolkit, NumberEntryKeepsDigitsOfTheFocusedField) {
  auto* root = Make(R"({"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"In","components":[{"type":"RectTransform","size":[300,100]},{"type":"Image"},{"type":"InputField","characterLimit":4}],
     "children":[{"name":"T","components":[{"type":"Text"}]}]}]})");
  auto* in = root->transform()->Find("In")->gameObject()->GetComponent<InputField>();
  InputField::TypeText("12");  // not focused yet
  EXPECT_EQ(in->text, "");
  Click({270, 480});
  // The letter and the dash are dropped, leaving 123456, and the limit of 4 cuts that to 1234.
  InputField::TypeText("1a2-3456");
  EXPECT_EQ(in->text, "1234");
  InputField::Backspace();
  EXPECT_EQ(in->textComponent->text, "123");
  // Typing at the keyboard arrives through the frame's text events.
  engine::Input::PushText("9");
  engine::Input::PushText("\b");
  engine::Input::PushText("7");
  // The queued events are applied in order during the tick: 123 becomes 1239, then 123, then 1237.
  // If the backspace came last, the 7 would be refused by the limit of 4 and the result would be
  // 123.
  engine::Engine::Instance().Tick(1.f / 60.f);
  EXPECT_EQ(in->text, "1237");
}

TEST_F(Toolkit, DrawListFollowsSortingAndMultipliesGroupAlpha) {
  Make(R"({"name":"Top","components":[{"type":"Canvas","sortingOrder":40},{"type":"CanvasGroup","alpha":0.5}],"children":[
    {"name":"P","components":[{"type":"Image","color":[1,0,0,0.8],"fill":1.7,"radius":20}]}]})");
  Make(R"({"name":"Under","components":[{"type":"Canvas","sortingOrder":20}],"children":[
    {"name":"Q","components":[{"type":"Text","text":"STAGE 3","size":60}]},
    {"name":"Hidden","active":false,"components":[{"type":"Text","text":"no"}]}]})");
  // The canvas with order 20 comes out before the one with order 40, although it was created
  // second, since later commands paint over earlier ones. The inactive text yields no command,
  // hence two.
  auto cmds = UISystem::Instance().BuildDrawList();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].text, "STAGE 3");
  EXPECT_FLOAT_EQ(cmds[0].fontSize, 30.f);  // 60 reference units at scale 0.5
  EXPECT_EQ(cmds[1].kind, DrawCmd::Kind::Rect);
  // The image's own alpha times the group's: 0.8 x 0.5 = 0.4. Below, the fill of 1.7 is held to 1
  // and the radius of 20 units becomes 10 pixels.
  EXPECT_FLOAT_EQ(cmds[1].color.a, 0.4f);
  EXPECT_FLOAT_EQ(cmds[1].fillAmount, 1.f);
  EXPECT_FLOAT_EQ(cmds[1].radius, 10.f);
}

TEST_F(Toolkit, ClipEventsFireAtTheirTimesAndOnEveryLoop) {
  auto* go = Make(R"({"name":"T","components":[{"type":"Canvas"},{"type":"UIClip","clips":{
    "fade":{"length":2,"tracks":[{"prop":"alpha","keys":[[0,0],[1,1],[2,0]]},{"prop":"y","keys":[[0,0],[2,100]]}],"events":[[2,"Done"]]},
    "bar":{"length":1,"loop":true,"events":[[0.25,"X2"],[0.75,"X3"]]}}}]})");
  auto* clip = go->GetComponent<UIClip>();
  std::vector<std::string> got;
  // The name is captured by value because the loop variable changes on each pass; got is shared by
  // reference, so it records the order across all three messages.
  for (const char* n : {"Done", "X2", "X3"}) clip->BindMessage(n, [&got, n](const MessageArg&) { got.push_back(n); });
  clip->Play("fade");
  clip->Advance(0.5f);
  // The prefab declares no CanvasGroup, so the clip has to supply one for its alpha track. At 0.5
  // s alpha is halfway from 0 to 1, and y is a quarter of the way to 100, which is 25.
  EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition.y, 25.f);
  // Brings the total to 2.1 s, past the length of 2. An event set exactly on the end must still
  // fire, once, and a clip that does not loop then stops.
  clip->Advance(1.6f);
  EXPECT_EQ(got, std::vector<std::string>{"Done"});
  EXPECT_FALSE(clip->isPlaying());
  clip->Play("fade");  // replays from the rest position, never drifting
  EXPECT_FLOAT_EQ(go->transform()->localPosition.y, 0.f);
  got.clear();
  clip->Play("bar");
  // A single step crosses two loop ends. The events fall at 0.25, 0.75, 1.25, 1.75 and 2.25 s,
  // five in all, and the time left within the third pass is 0.3.
  clip->Advance(2.3f);  // X2 X3 X2 X3 X2
  EXPECT_EQ(got, (std::vector<std::string>{"X2", "X3", "X2", "X3", "X2"}));
  EXPECT_NEAR(clip->time(), 0.3f, 1e-4);
}

TEST_F(Toolkit, BadClipsAreRefusedNamingTheClipAndTheMember) {
  // A malformed clips value and the complaint it must raise. The cases go from the whole value
  // being the wrong type down to one bad number in an event, and end with a well-formed track that
  // names an unknown property.
  struct Case {
    const char* clips;
    const char* error;  // the end of the message
  } cases[] = {
      {R"(3)", "UIClip.clips: must be an object of named entries, not 3"},
      {R"({"fade":{"length":"long"}})", "UIClip.clips.fade.length: must be a number, not \"long\""},
      {R"({"fade":{"tracks":[{"keys":[[0,0]]}]}})", "UIClip.clips.fade.tracks[0].prop: is missing"},
      {R"({"fade":{"tracks":[{"prop":"alpha","keys":[[0,1],[0,"a"]]}]}})",
       "UIClip.clips.fade.tracks[0].keys[1]: must be an [x, y] pair of numbers, not [0,\"a\"]"},
      {R"({"fade":{"events":[[1]]}})", "UIClip.clips.fade.events[0]: must be a [first, second] pair, not [1]"},
      {R"({"fade":{"events":[["soon","Done"]]}})", "UIClip.clips.fade.events[0][0]: must be a number, not \"soon\""},
      {R"({"fade":{"tracks":[{"prop":"colour","keys":[]}]}})", "UIClip.clips: clip 'fade' animates unknown property 'colour'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clips);
    const std::string json = std::string(R"({"name":"T","components":[{"type":"UIClip","clips":)") + c.clips + "}]}";
    try {
      Make(json.c_str());
      ADD_FAILURE() << "accepted";
    } catch (const PrefabError& e) {
      const std::string what = e.what();
      // Compares just the tail of the message, leaving whatever prefix the prefab loader adds
      // unchecked. The min matters when the message is shorter than the expected text: the
      // unsigned subtraction would wrap and substr would throw.
      EXPECT_EQ(what.substr(what.size() - std::min(what.size(), std::strlen(c.error))), c.error) << what;
    }
    // A refused prefab must leave nothing behind, so no half-built object may remain after the
    // next tick.
    Engine::Instance().Tick(0.02f);
    EXPECT_TRUE(Engine::Instance().objects().empty());
  }
}

// A full-screen ad stands the game still, but its frames still draw: with nobody presenting
// them (a headless run), each frame's list must start afresh instead of piling up for as long
// as the ad plays.
TEST_F(Toolkit, FramesUnderAModalDrawAfreshWithoutARenderer) {
  struct Card : Component {};
  UseDraw2D();
  Make(R"({"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Panel","components":[{"type":"RectTransform","anchor":"center","size":[400,300]},{"type":"Image"}]}]})");
  Engine::Instance().Tick(1.f / 60);
  // The size of one normal frame is the yardstick for the rest of the test; the check below keeps
  // an empty list from matching itself.
  const size_t oneFrame = engine::render::Draw2D::vertices().size();
  ASSERT_GT(oneFrame, 0u);
  Card* card = Engine::Instance().CreateObject("Card", nullptr)->AddComponent<Card>();
  Engine::Instance().SetModal(card);
  // 600 ticks are ten seconds of play. If lists piled up, the count would grow with each tick
  // instead of staying at one frame's worth.
  for (int i = 0; i < 600; ++i) Engine::Instance().Tick(1.f / 60);
  EXPECT_EQ(engine::render::Draw2D::vertices().size(), oneFrame);
  Engine::Instance().SetModal(nullptr);
  Engine::Instance().Tick(1.f / 60);
  EXPECT_EQ(engine::render::Draw2D::vertices().size(), oneFrame);
}

// Without a renderer nobody looks at the 2D layer: a frame's texts are measured and laid out
// only when its lists are read, and what is read then is that frame's picture.
TEST_F(Toolkit, WithoutARendererTextsAreLaidOutOnlyWhenTheFrameIsRead) {
  UseDraw2D();
  int measured = 0;
  // A copy of the real measuring function, which the counting wrapper calls. The wrapper refers to
  // locals of this test, so the original is put back at the end; left in place, it would use them
  // after they are gone.
  auto real = Text::measure;
  Text::measure = [&](const std::string& s, float px, bool bold) {
    ++measured;
    return real(s, px, bold);
  };
  auto* root = Make(R"({"name":"C","components":[{"type":"Canvas"}],"children":[
    {"name":"Label","components":[{"type":"RectTransform","anchor":"center","size":[300,80]},
      {"type":"Text","text":"A LONG LABEL THAT MUST SHRINK","size":60,"bestFit":true}]}]})");
  for (int i = 0; i < 30; ++i) Engine::Instance().Tick(1.f / 60);
  EXPECT_EQ(measured, 0);
  // Reading the vertices is what triggers the layout. The text has bestFit, so it has to be
  // measured to find a size that fits its 300 x 80 box.
  const size_t glyphs = engine::render::Draw2D::vertices().size();
  EXPECT_GT(measured, 0);
  // The label has 24 letters besides its spaces, and a quad takes six vertices, so 24 x 6 = 144
  // are expected at least; the bound of 120 leaves some slack.
  EXPECT_GE(glyphs, 6u * 20);  // a quad per visible letter at least
  // The text changes: the next read shows the new one, not the frame before.
  root->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text = "OK";
  Engine::Instance().Tick(1.f / 60);
  // Two letters need fewer vertices than the long label, so a smaller, non-zero count shows that
  // the list was rebuilt for this tick.
  EXPECT_LT(engine::render::Draw2D::vertices().size(), glyphs);
  EXPECT_GT(engine::render::Draw2D::vertices().size(), 0u);
  Text::measure = real;
}

}  // namespace
