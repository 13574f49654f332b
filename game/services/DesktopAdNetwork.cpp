/*
 * Plays the part of an ad service with delayed calls, random draws and 2D drawing. Load reports a
 * fill or a failure after a delay, and Show uses up the loaded ad, takes the engine's modal slot
 * and reports display and revenue. Update then counts the time on screen, sends the reward and
 * turns input into Close, which reports the dismissal. Listeners and ready flags are kept per ad
 * kind, but both kinds share a single card, so one ad is up at a time.
 */
#include "game/services/DesktopAdNetwork.h"

#include <cmath>

#include "engine/io/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"

namespace Vantor {
namespace {
using engine::render::Draw2D;
using engine::render::Rect;

// Never destroyed: the ads facade's static manager asks for it while statics are torn down at
// exit, in an order across files that nothing fixes.
engine::Ref<DesktopAdNetwork>& Network() {
  static auto* network = new engine::Ref<DesktopAdNetwork>();
  return *network;
}

// Top right corner, since y grows upward here. On a 1080 x 1920 screen the size is 118.8 and the
// margin 43.2, giving x 918 and y 1758. Drawing and hit testing both use this rectangle, so they
// cannot drift apart.
Rect CloseButton() {
  float w = static_cast<float>(engine::Input::screenWidth()), h = static_cast<float>(engine::Input::screenHeight());
  float size = std::max(48.f, w * 0.11f);
  return {w - size - w * 0.04f, h - size - w * 0.04f, size, size};
}
}  // namespace

DesktopAdNetwork* DesktopAdNetwork::Instance() {
  auto& network = Network();
  if (!network) {
    auto* go = engine::GameObject::Create("DesktopAdNetwork");
    engine::GameObject::DontDestroyOnLoad(go);
    network = go->AddComponent<DesktopAdNetwork>();
  }
  return network.get();
}

// Creates nothing, so code running at teardown can ask for the network without building a new
// object as Instance() would.
DesktopAdNetwork* DesktopAdNetwork::Existing() { return Network().get(); }

void DesktopAdNetwork::InitializeSdk(const std::string& sdkKey, std::function<void()> onInitialized) {
  (void)sdkKey;  // our network needs no key; a mediation SDK would check it here
  engine::Tweens::DelayedCall(
      this, settings.startSeconds,
      [this, onInitialized] {
        initialized_ = true;
        if (onInitialized) onInitialized();
      },
      true);
}

void DesktopAdNetwork::Load(AdKind kind, const std::string& unitId) {
  units_[kind] = unitId;
  // The request's own number, counted per kind from 1 and captured by the delayed call, so
  // overlapping loads are each judged by their own position.
  int n = ++loads_[kind];
  engine::Tweens::DelayedCall(
      this, settings.loadSeconds,
      [this, kind, n] {
        auto& l = listeners_[kind];
        std::uniform_real_distribution<double> u(0.0, 1.0);
        // With failFirstLoads at 2, loads 1 and 2 fail without using a random draw and load 3 is
        // the first to try its luck. The draw lies in [0, 1), so a fillRate of 1 fills every
        // remaining load and 0 fills none.
        bool filled = n > settings.failFirstLoads && u(rng_) < settings.fillRate;
        // Set before the listener is called, so IsReady already gives the new answer inside
        // onLoaded or onLoadFailed.
        ready_[kind] = filled;
        if (filled) {
          if (l.onLoaded) l.onLoaded();
        } else if (l.onLoadFailed) {
          l.onLoadFailed(kNoFill);
        }
      },
      true);
}

void DesktopAdNetwork::Show(AdKind kind, const std::string& unitId, const std::string& placement) {
  auto& l = listeners_[kind];
  // A refused show leaves the ready flag alone, so an ad that was loaded can still be shown later.
  if (!IsReady(kind) || showing_ || settings.failDisplay) {
    if (l.onDisplayFailed) l.onDisplayFailed(kDisplayFailed);
    return;
  }
  // One load pays for one show; the owner has to call Load again before the next.
  ready_[kind] = false;
  units_[kind] = unitId;
  showing_ = true;
  showingKind_ = kind;
  shownFor_ = 0.f;
  rewardSent_ = false;
  placement_ = placement;
  // The game stands still under the card, as a phone freezes it under a full-screen ad:
  // timers of the screen below (the revive offer's) do not run out while the video plays.
  engine::Engine::Instance().SetModal(this);
  if (l.onDisplayed) l.onDisplayed();
  if (l.onRevenuePaid)
    l.onRevenuePaid(AdInfo{settings.revenuePerImpression, "Turnstrike House Ads", unitId, placement});
}

bool DesktopAdNetwork::CanClose() const {
  if (!showing_) return false;
  // A rewarded video may be closed at any time (early means no reward); an interstitial
  // after a short while.
  return showingKind_ == AdKind::Rewarded || shownFor_ >= settings.interstitialCloseAfter;
}

void DesktopAdNetwork::Close() {
  if (!CanClose()) return;
  // Cleared, and the modal slot released, before onHidden runs. The handler may then show another
  // ad at once, and the new card's hold on the modal slot is not undone here.
  showing_ = false;
  if (engine::Engine::Instance().modal() == this) engine::Engine::Instance().SetModal(nullptr);
  auto& l = listeners_[showingKind_];
  if (l.onHidden) l.onHidden();
}

void DesktopAdNetwork::Update() {
  if (!showing_) return;
  // Unscaled time keeps the countdown independent of the game's time scale.
  shownFor_ += engine::Time::unscaledDeltaTime;
  // rewardSent_ limits the reward to one per show. It goes out while the card is still up, so the
  // listener hears of the reward before the dismissal.
  if (showingKind_ == AdKind::Rewarded && !rewardSent_ && shownFor_ >= settings.rewardedSeconds) {
    rewardSent_ = true;
    auto& l = listeners_[AdKind::Rewarded];
    if (l.onRewardReceived) l.onRewardReceived();
  }
  // CanClose is true for a rewarded video from its first frame, so automatic closing waits for the
  // reward instead; otherwise bots would close it unrewarded.
  bool finished = showingKind_ == AdKind::Rewarded ? rewardSent_ : CanClose();
  if (settings.autoClose && finished) {
    Close();
    return;
  }
  for (const auto& k : engine::Input::keyEvents())
    if (k.key == engine::Key::Back && k.down) Close();
  for (const auto& p : engine::Input::pointerEvents())
    if (p.phase == engine::PointerPhase::Up && CloseButton().Contains(p.position)) Close();
}

void DesktopAdNetwork::OnDestroy() {
  // Without this the engine would be left with a destroyed component as its modal.
  if (engine::Engine::Instance().modal() == this) engine::Engine::Instance().SetModal(nullptr);
}

void DesktopAdNetwork::LateUpdate() {
  // Drawn when the frame's 2D lists are read (by the renderer; never in a headless run).
  Draw2D::RecordOnRead(this, [self = engine::Ref<DesktopAdNetwork>(this)] {
    // The component may be destroyed between recording and reading, so the reference is checked
    // again here.
    if (DesktopAdNetwork* n = self.get()) n->DrawFrame();
  });
}

void DesktopAdNetwork::DrawFrame() const {
  if (showing_) Draw();
  for (const auto& [id, b] : banners_) {
    if (!b.visible) continue;
    float w = static_cast<float>(engine::Input::screenWidth()), h = static_cast<float>(engine::Input::screenHeight());
    float bh = std::max(40.f, h * 0.055f);
    // A banner is 5.5% of the screen height but at least 40: at height 1920 it is 105.6 high, and
    // a top banner starts at y 1814.4.
    Rect r{0, b.position == AdsBannerPosition::Top ? h - bh : 0.f, w, bh};
    Draw2D::Begin(29000);
    Draw2D::FillRect(r, {0.12f, 0.13f, 0.2f, 0.92f});
    Draw2D::Text("Turnstrike Pro  -  no ads, all skins", r, {.size = bh * 0.42f, .color = {1.f, 0.85f, 0.3f, 1.f}});
    Draw2D::End();
  }
}

void DesktopAdNetwork::Draw() const {
  float w = static_cast<float>(engine::Input::screenWidth()), h = static_cast<float>(engine::Input::screenHeight());
  Draw2D::Begin(30000);
  Draw2D::FillRect({0, 0, w, h}, {0.05f, 0.06f, 0.12f, 0.97f});
  Rect card{w * 0.08f, h * 0.25f, w * 0.84f, h * 0.5f};
  Draw2D::FillRect(card, {0.98f, 0.62f, 0.15f, 1.f}, w * 0.05f);
  Draw2D::Text("SPONSORED", {card.x, card.y + card.h * 0.78f, card.w, card.h * 0.15f},
               {.face = engine::render::FontFace::Display, .size = card.h * 0.1f, .color = {0.2f, 0.1f, 0.05f, 1.f}});
  Draw2D::Text("Arena Legends\nThe tournament starts now!",
               {card.x + card.w * 0.06f, card.y + card.h * 0.35f, card.w * 0.88f, card.h * 0.4f},
               {.face = engine::render::FontFace::Bold, .size = card.h * 0.065f, .color = {1, 1, 1, 1}, .wrap = true});
  std::string status;
  if (showingKind_ == AdKind::Rewarded) {
    float left = settings.rewardedSeconds - shownFor_;
    // Rounded up, so 3.8 s left reads "Reward in 4" and the countdown ends at 1, not 0.
    status = left > 0 ? fmt::format("Reward in {}", static_cast<int>(std::ceil(left))) : "Reward earned!";
  } else {
    float left = settings.interstitialCloseAfter - shownFor_;
    status = left > 0 ? fmt::format("Close in {}", static_cast<int>(std::ceil(left))) : "Tap X to continue";
  }
  Draw2D::Text(status, {card.x, card.y + card.h * 0.08f, card.w, card.h * 0.15f},
               {.face = engine::render::FontFace::Bold, .size = card.h * 0.07f, .color = {0.2f, 0.1f, 0.05f, 1.f}});
  if (CanClose()) {
    Rect b = CloseButton();
    Draw2D::FillRect(b, {1, 1, 1, 0.9f}, b.w * 0.5f);
    Draw2D::Text("X", b, {.face = engine::render::FontFace::Bold, .size = b.h * 0.55f, .color = {0.1f, 0.1f, 0.1f, 1}});
  }
  Draw2D::End();
}

void DesktopAdNetwork::CreateBanner(const std::string& unitId, AdsBannerPosition position) {
  // Banners start hidden and need ShowBanner. Creating one again under the same id replaces its
  // position and hides it.
  banners_[unitId] = Banner{position, false};
  engine::Tweens::DelayedCall(
      this, settings.loadSeconds, [this] { if (onBannerLoaded) onBannerLoaded(); }, true);
}
void DesktopAdNetwork::ShowBanner(const std::string& unitId) {
  // An unknown id is ignored, as in HideBanner.
  if (auto it = banners_.find(unitId); it != banners_.end()) it->second.visible = true;
}
void DesktopAdNetwork::HideBanner(const std::string& unitId) {
  if (auto it = banners_.find(unitId); it != banners_.end()) it->second.visible = false;
}
bool DesktopAdNetwork::BannerVisible(const std::string& unitId) const {
  auto it = banners_.find(unitId);
  return it != banners_.end() && it->second.visible;
}

}  // namespace Vantor
