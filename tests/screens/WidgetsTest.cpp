// Small behaviours and timed screens: the trailing bar, the pressed shrink, pulses, the
// revive timer.
#include "ScreenFixture.h"

#include "game/ui/AnimatedButton.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PingPong.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UIKey.h"
#include "game/ui/UIRevive.h"
#include "game/ui/UITextDamage.h"

TEST_F(ScreenTest, TrailingBarFollowsAHitDownAtPointThreePerSecondThenSwitchesOff) {
  auto* bar = engine::Prefab::Instantiate("UI/Widgets/HPBarWorld")->GetComponent<UIHPBar>();
  bar->colorHPs.clear();
  bar->SetHpMax(100);
  bar->UpdateHpBar(80);
  Seconds(1.f);  // the trail catches up with 0.8 first
  bar->UpdateHpBar(50);
  EXPECT_FLOAT_EQ(bar->imgHPBar.fill(), 0.5f);
  EXPECT_NEAR(bar->imgHPBarEffect.fill(), 0.8f, 1e-4);
  EXPECT_TRUE(bar->imgHPBarEffect.active());
  Seconds(0.5f);
  EXPECT_NEAR(bar->imgHPBarEffect.fill(), 0.65f, 0.01);
  Seconds(0.55f);
  EXPECT_FALSE(bar->imgHPBarEffect.active());
  bar->UpdateHpBar(90);  // healed: the trail jumps to full behind the bar
  EXPECT_FLOAT_EQ(bar->imgHPBarEffect.fill(), 1.f);
}

TEST_F(ScreenTest, PressedButtonShrinksToNinetyPercentAndGrowsBack) {
  auto* root = engine::Prefab::InstantiateJson(engine::Json::parse(R"({"name":"C","components":[{"type":"Canvas"}],
    "children":[{"name":"B","components":[{"type":"RectTransform","size":[300,300]},{"type":"Image"},{"type":"Button"},{"type":"AnimatedButton"}]}]})"));
  auto* t = root->transform()->Find("B");
  auto& sys = engine::ui::UISystem::Instance();
  sys.Dispatch({engine::PointerPhase::Down, {270, 480}, 0});
  Seconds(0.5f);
  EXPECT_NEAR(t->localScale.x, 0.9f, 1e-4);
  sys.Dispatch({engine::PointerPhase::Up, {270, 480}, 0});
  Seconds(0.5f);
  EXPECT_NEAR(t->localScale.x, 1.f, 1e-4);
  // Paused battle: the shrink still plays (interface time).
  engine::Time::timeScale = 0.f;
  sys.Dispatch({engine::PointerPhase::Down, {270, 480}, 0});
  Seconds(0.2f);
  EXPECT_LT(t->localScale.x, 0.95f);
}

TEST_F(ScreenTest, PulsesBounceBetweenTheirLimits) {
  auto* go = engine::GameObject::Create("P");
  auto* alpha = go->AddComponent<PingPongAlpha>();
  auto* scale = go->AddComponent<PingPongScale>();
  scale->PlayAnimation(false);
  float minA = 1.f, maxS = 1.f;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    minA = std::min(minA, alpha->canvasGroup->alpha);
    maxS = std::max(maxS, go->transform()->localScale.x);
  }
  EXPECT_NEAR(minA, 0.4f, 1e-4);
  EXPECT_NEAR(maxS, 1.3f, 1e-4);
  EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1.f);  // one pulse, then normal
  EXPECT_FALSE(scale->isIncrease || scale->isNormalize);
}

TEST_F(ScreenTest, ReviveOfferRunsOutUnlessItsVideoIsPlaying) {
  // Without a battle the declined revive only closes the offer.
  auto* revive = manager->LoadUI<UIRevive>(UIKey::REVIVE, false);
  ASSERT_NE(revive, nullptr);
  engine::Ref<UIRevive> alive(revive);
  Ads::RewardCallback pending;
  ads.rewarded = [&](Ads::RewardCallback cb, const std::string&) { pending = std::move(cb); };
  Seconds(0.5f);
  Tap(revive->gameObject(), "btRevive");
  Seconds(revive->timeAutoOff + 1.f);  // the video is still playing
  EXPECT_TRUE(alive);
  pending(false);  // closed early: no revive, the offer ends at once
  Seconds(0.5f);
  EXPECT_FALSE(alive);

  auto* again = manager->LoadUI<UIRevive>(UIKey::REVIVE, false);
  engine::Ref<UIRevive> alive2(again);
  EXPECT_EQ(TextOf(again->gameObject(), "txtCountdown")->text, "5");
  Seconds(again->timeAutoOff + 0.5f);
  EXPECT_FALSE(alive2);  // ran out
}

TEST_F(ScreenTest, PooledDamageNumberShowsTheRoundedDamageAndHidesTwoSecondsLater) {
  // The pool creates numbers hidden, so the first show comes before the widget's own Awake.
  engine::GameObject* go = engine::Prefab::Instantiate("UI/Widgets/TextDamage");
  ASSERT_FALSE(go->activeSelf());
  auto* number = go->GetComponent<UITextDamage>();
  number->ShowDamageCrit(12.6f, glm::vec3(1, 2, 3));
  EXPECT_TRUE(go->activeSelf());
  auto* crit = go->transform()->FindDeep("txtCrit")->gameObject();
  EXPECT_TRUE(crit->activeSelf());
  EXPECT_FALSE(go->transform()->FindDeep("txtNormal")->gameObject()->activeSelf());
  EXPECT_EQ(crit->GetComponent<engine::render::WorldText>()->text, "13");
  EXPECT_EQ(go->transform()->position(), glm::vec3(1, 2, 3));
  Seconds(1.9f);
  EXPECT_TRUE(go->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(go->activeSelf());
}
