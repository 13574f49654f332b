#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {

Json ClipJson(const std::string& name, float length, bool loop, Json events, Json tracks = Json::array()) {
  return Json{{"name", name}, {"length", length}, {"loop", loop}, {"events", events}, {"tracks", tracks}};
}

// Records the events the animator sends, with the clip time they arrived at.
class EventLog : public Component {
 public:
  std::vector<std::string> got;
  std::function<void(const std::string&)> onEvent;
  void Awake() override {
    for (const char* n : {"OnAttack", "OnShake", "OnAnimDone", "OnStep"})
      BindMessage(n, [this, n](const MessageArg& a) {
        got.push_back(std::string(n) + (a.i ? ":" + std::to_string(a.i) : ""));
        if (onEvent) onEvent(n);
      });
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    auto idle = AnimationClip::FromJson(ClipJson("Idle", 1.f, true, Json::array(),
                                                 Json::array({{{"path", "Arm"}, {"position", {{0, {0, 0, 0}}, {1, {0, 2, 0}}}}}})));
    auto atk = AnimationClip::FromJson(ClipJson(
        "Attack", 0.5f, false,
        Json::array({{{"time", 0.25}, {"function", "OnAttack"}}, {{"time", 0.25}, {"function", "OnShake"}, {"int", 3}},
                     {{"time", 0.5}, {"function", "OnAnimDone"}}}),
        Json::array({{{"path", "Arm/Hand"}, {"rotation", {{0, {0, 0, 0}}, {0.5, {90, 0, 0}}}}}})));
    c->states = {{"Idle", idle, "", 1.f}, {"Attack", atk, "Idle", 1.f}};
    c->triggers = {{"idle", "Idle"}, {"attack", "Attack"}};
    controller = c;
    go = GameObject::Create("Model");
    arm = GameObject::Create("Arm", go->transform());
    hand = GameObject::Create("Hand", arm->transform());
    hand->transform()->localPosition = {0, -1, 0};
    log = go->AddComponent<EventLog>();
    anim = go->AddComponent<Animator>();
    anim->SetController(controller);
  }
  void TearDown() override { Engine::Instance().Reset(); }
  // 1/32 s is exact in binary, so clip boundaries land exactly on frames.
  static void Frames(int n, float dt = 0.03125f) {
    for (int i = 0; i < n; ++i) Engine::Instance().Tick(dt);
  }
  ControllerPtr controller;
  GameObject *go, *arm, *hand;
  EventLog* log;
  Animator* anim;
};

TEST_F(AnimatorTest, TriggerPlaysClipEventsInOrderThenNextState) {
  anim->SetTrigger("attack");
  EXPECT_EQ(anim->currentStateName(), "Attack");
  Frames(7);
  EXPECT_TRUE(log->got.empty());
  Frames(1);  // 0.25 s: the blow and its shake
  EXPECT_EQ(log->got, (std::vector<std::string>{"OnAttack", "OnShake:3"}));
  Frames(7);
  EXPECT_NE(log->got.back(), "OnAnimDone");
  Frames(1);  // 0.5 s: end event, then back to idle
  EXPECT_EQ(log->got.back(), "OnAnimDone");
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpeedStretchesTheClip) {
  anim->speed = 0.25f;  // a 0.5 s clip lasts 2 s
  anim->SetTrigger("attack");
  Frames(63);
  EXPECT_EQ(std::count(log->got.begin(), log->got.end(), "OnAnimDone"), 0);
  Frames(1);
  EXPECT_EQ(log->got.back(), "OnAnimDone");
  EXPECT_FLOAT_EQ(anim->GetClipLength("Attack"), 0.5f);
}

TEST_F(AnimatorTest, AHandlerThatRetriggersStopsTheOldClipsEvents) {
  // The combo pattern: the end event starts the next swing, which must play whole.
  int swings = 0;
  log->onEvent = [&](const std::string& n) {
    if (n == "OnAnimDone" && ++swings < 3) anim->SetTrigger("attack");
  };
  anim->SetTrigger("attack");
  Frames(60);
  EXPECT_EQ(std::count(log->got.begin(), log->got.end(), "OnAttack"), 3);
  EXPECT_EQ(std::count(log->got.begin(), log->got.end(), "OnAnimDone"), 3);
}

// A handler may take the controller away or swap it mid-clip (a monster changing weapon or
// dying): the old clip sends nothing more, and the animator plays what it has now.
TEST_F(AnimatorTest, AHandlerThatSwapsOrDropsTheControllerEndsTheOldClip) {
  auto other = std::make_shared<AnimatorController>();
  other->defaultState = "Rest";
  other->states = {{"Rest", AnimationClip::FromJson(ClipJson("Rest", 1.f, true, Json::array())), "", 1.f}};
  struct Case {
    const char* at;  // the event whose handler swaps
    bool drop;       // no controller at all, else the other one
    std::vector<std::string> got;
  };
  const Case cases[] = {
      {"OnAttack", true, {"OnAttack"}},
      {"OnAttack", false, {"OnAttack"}},
      {"OnAnimDone", true, {"OnAttack", "OnShake:3", "OnAnimDone"}},
      {"OnAnimDone", false, {"OnAttack", "OnShake:3", "OnAnimDone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at) + (c.drop ? ", dropped" : ", swapped"));
    anim->SetController(controller);
    log->got.clear();
    log->onEvent = [&](const std::string& n) {
      if (n == c.at) anim->SetController(c.drop ? nullptr : other);
    };
    anim->SetTrigger("attack");
    anim->speed = 2.f;
    Frames(1, 0.3f);  // 0.6 s of clip time: past its end in one frame
    anim->speed = 1.f;
    Frames(3);
    EXPECT_EQ(log->got, c.got);
    EXPECT_EQ(anim->currentStateName(), c.drop ? "" : "Rest");
  }
}

TEST_F(AnimatorTest, AFrameLongerThanTheClipStillSendsEveryEvent) {
  anim->speed = 2.f;
  anim->SetTrigger("attack");
  Frames(1, 0.3f);  // 0.6 s of clip time in one frame
  EXPECT_EQ(log->got, (std::vector<std::string>{"OnAttack", "OnShake:3", "OnAnimDone"}));
}

TEST_F(AnimatorTest, ClipsMovePartsAndRestoreThoseTheNextClipLeavesAlone) {
  Frames(16);  // idle, 0.5 s: the arm half way up
  EXPECT_NEAR(arm->transform()->localPosition.y, 1.f, 1e-4f);
  anim->SetTrigger("attack");
  EXPECT_NEAR(arm->transform()->localPosition.y, 0.f, 1e-4f) << "attack leaves the arm: rest pose";
  Frames(8);  // 0.25 s of 0.5: hand turned 45 degrees
  EXPECT_NEAR(glm::degrees(glm::eulerAngles(hand->transform()->localRotation).x), 45.f, 0.1f);
  EXPECT_NEAR(hand->transform()->localPosition.y, -1.f, 1e-6f) << "untouched channels stay";
}

TEST_F(AnimatorTest, AChannelTheNextClipLeavesAloneGoesBackToRestOnAPartItStillMoves) {
  // A fall tilts the arm; the idle clip only moves it up and down: the tilt must not stay.
  auto fall = AnimationClip::FromJson(ClipJson("Fall", 0.5f, false, Json::array(),
                                               Json::array({{{"path", "Arm"}, {"rotation", {{0, {0, 0, 0}}, {0.5, {-90, 0, 0}}}}}})));
  auto c = std::make_shared<AnimatorController>(*controller);
  c->states.push_back({"Fall", fall, "", 1.f});
  c->triggers["fall"] = "Fall";
  anim->SetController(c);
  anim->SetTrigger("fall");
  Frames(20);
  EXPECT_NEAR(glm::degrees(glm::angle(arm->transform()->localRotation)), 90.f, 0.1f);
  anim->SetTrigger("idle");
  Frames(8);
  EXPECT_NEAR(glm::angle(arm->transform()->localRotation), 0.f, 1e-3f) << "the arm kept the fall's tilt";
  EXPECT_NEAR(arm->transform()->localPosition.y, 0.5f, 1e-4f) << "idle still moves it";
}

// A part destroyed while its clip plays is left alone from then on, in that clip and when the
// clip comes round again; the parts still there keep moving.
TEST_F(AnimatorTest, APartDestroyedMidClipIsSkippedNotTouched) {
  anim->SetTrigger("attack");
  Frames(4);
  GameObject::Destroy(hand);
  Frames(20);  // the rest of the attack, then idle
  EXPECT_EQ(anim->currentStateName(), "Idle");
  const float y = arm->transform()->localPosition.y;
  Frames(4);
  EXPECT_GT(arm->transform()->localPosition.y, y) << "idle stopped moving the arm";
  anim->SetTrigger("attack");
  Frames(20);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, OverrideSetSwapsClipsKeepingTriggers) {
  AnimatorOverrideController o;
  o.baseController = controller;
  o.clips["Attack"] = AnimationClip::FromJson(
      ClipJson("Heavy", 1.5f, false, Json::array({{{"time", 1.5}, {"function", "OnAnimDone"}}})));
  anim->SetOverrideController(o);
  EXPECT_FLOAT_EQ(anim->GetClipLength("Attack"), 1.5f);
  anim->SetTrigger("attack");
  Frames(47);
  EXPECT_TRUE(log->got.empty());
  Frames(1);
  EXPECT_EQ(log->got, std::vector<std::string>{"OnAnimDone"});
}

TEST_F(AnimatorTest, BadDataIsReportedNotCrashed) {
  EXPECT_THROW(AnimationClip::FromJson(Json{{"length", 0}}), std::runtime_error);
  EXPECT_THROW(AnimationClip::FromJson(Json{{"tracks", {{{"path", "A"}, {"position", {{0, {1, 2}}}}}}}}),
               std::runtime_error);
  EXPECT_THROW(AnimatorController::FromJson(Json{{"states", {{{"name", "A"}, {"next", "Nowhere"}}}}}),
               std::runtime_error);
  anim->SetTrigger("no-such-trigger");  // logged, state unchanged
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

}  // namespace
