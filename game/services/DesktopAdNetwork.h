#pragma once
// Our ad network on the desktop, standing where a mobile mediation SDK stands: asynchronous
// start, loads that can fail (fill rate and forced failures are settings, so retries can be
// tested), shows as a full-screen sponsor card with a countdown and a close button, reward
// notification, dismissal, revenue reports and banners. Notifications arrive on the main
// thread, from the frame loop.
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/AdjustManager.h"
#include "game/services/IAdsManager.h"

namespace Vantor {

enum class AdKind { Interstitial, Rewarded };

struct AdNetworkSettings {
  float startSeconds = 0.2f;    // SDK start-up
  float loadSeconds = 0.5f;     // one ad load
  double fillRate = 1.0;        // chance that a load fills
  int failFirstLoads = 0;       // the first N loads of each kind fail (testing the back-off)
  bool failDisplay = false;     // shows fail to display
  float rewardedSeconds = 5.f;  // a rewarded video must play this long to reward
  float interstitialCloseAfter = 2.f;
  bool autoClose = false;       // close the card by itself when it may be closed (bots, headless runs)
  double revenuePerImpression = 0.004;  // US dollars
};

struct AdUnitListener {
  std::function<void()> onLoaded;
  std::function<void(int code)> onLoadFailed;
  std::function<void(int code)> onDisplayFailed;
  std::function<void()> onDisplayed;
  std::function<void()> onClicked;
  std::function<void()> onRewardReceived;
  std::function<void()> onHidden;
  std::function<void(const AdInfo&)> onRevenuePaid;
};

class DesktopAdNetwork : public engine::Component {
 public:
  static constexpr int kNoFill = 204;
  static constexpr int kDisplayFailed = -23;
  static inline AdNetworkSettings settings;

  // The network's object (created on first use; survives scene loads).
  static DesktopAdNetwork* Instance();
  static DesktopAdNetwork* Existing();  // null when there is none

  void InitializeSdk(const std::string& sdkKey, std::function<void()> onInitialized);
  bool initialized() const { return initialized_; }
  void SetListener(AdKind kind, AdUnitListener listener) { listeners_[kind] = std::move(listener); }
  void Load(AdKind kind, const std::string& unitId);
  bool IsReady(AdKind kind) const { return ready_.count(kind) && ready_.at(kind); }
  void Show(AdKind kind, const std::string& unitId, const std::string& placement = "");

  // The card on screen.
  bool showing() const { return showing_; }
  AdKind showingKind() const { return showingKind_; }
  float shownFor() const { return shownFor_; }
  bool CanClose() const;
  // The player's close button (also Escape). Closing a rewarded video before its end gives
  // no reward.
  void Close();

  void CreateBanner(const std::string& unitId, AdsBannerPosition position);
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  bool BannerVisible(const std::string& unitId) const;
  std::function<void()> onBannerLoaded;

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Draw() const;
  void DrawFrame() const;  // the card (while showing) and the visible banners
  bool initialized_ = false;
  std::map<AdKind, AdUnitListener> listeners_;
  std::map<AdKind, bool> ready_;
  std::map<AdKind, int> loads_;
  std::map<AdKind, std::string> units_;
  struct Banner {
    AdsBannerPosition position;
    bool visible = false;
  };
  std::map<std::string, Banner> banners_;
  bool showing_ = false;
  AdKind showingKind_ = AdKind::Interstitial;
  float shownFor_ = 0.f;
  bool rewardSent_ = false;
  std::string placement_;
  std::mt19937 rng_{20261223};  // its own stream: ads never disturb the game's random draws
};

}  // namespace Vantor
