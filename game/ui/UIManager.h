#pragma once
// The one place screens and popups open and close through. Screens are templates under
// "UI/" + key, created on first request, stacked with rising drawing orders, and destroyed
// (or parked) on close. It also owns the permanent popups (notice, waiting, toast, tooltip),
// the input shield, the full-screen fade and the interface's sound wrappers. It survives
// scene loads.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameData.h"
#include "game/core/Singleton.h"
#include "game/services/Ads.h"

class BaseUI;
class PopupNotice;
class PopupWaiting;
class PopupToastMessage;
class Tooltips;

enum class PopupNoticeType { Yes = 0, YesNo = 1, YesNoClose = 2 };
enum class FadeColor { White = 0, Black = 1 };
enum class MessageErrorType {
  DEFAULT = 0,
  NETWORK_CONNECTION_FAILED,
  INSUFFICIENT_RESOURCES,
  NOT_ENOUGH_GEMS,
  NOT_ENOUGH_GOLD,
  INVALID_NAME,
  SUSPENDED_ACCOUNT,
  UPDATE_NEW_VERSION,
  SUSPENDED_ACCOUNT_AND_BLOCK_DEVICE,
};
enum class MessageTemplateType { COMEBACK_TOMORROW, COMING_SOON };

class UIManager : public Singleton<UIManager> {
 public:
  static constexpr int SORTING_ORDER_STEP = 20;
  std::string UI_PREFAB_PATH = "UI/";

  engine::Ref<PopupNotice> notice;
  engine::Ref<Tooltips> tooltips;
  engine::Ref<PopupToastMessage> toast;
  engine::Ref<PopupWaiting> waiting;
  engine::Ref<engine::GameObject> shieldUI;
  engine::Ref<engine::ui::Image> imgFade;
  engine::Ref<engine::GameObject> groupScreenOverlayUI;
  engine::Ref<engine::Object> cameraUI;
  bool isFading = false;
  // The ads every screen shows through; a test may point it at its own.
  Ads* ads = &gameAds_;
  std::map<std::string, engine::Ref<BaseUI>> cachedUIs;
  std::vector<engine::Ref<BaseUI>> activeUIs;  // back() is the top of the stack
  int lastSortingOrder = 0;

  // Fields (object paths in the manager's prefab): "notice", "tooltips", "toast", "waiting",
  // "shieldUI", "imgFade", "groupScreenOverlayUI".
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  // The back key (Escape, Android's back): Back() when CanBack().
  void Update() override;

  BaseUI* LoadUI(const std::string& key, bool isBackable = true, bool isPoolingWhenClose = false);
  template <class T>
  T* LoadUI(const std::string& key, bool isBackable = true) {
    return dynamic_cast<T*>(LoadUI(key, isBackable, false));
  }
  void HideUI(BaseUI* uiObject);
  BaseUI* TopUI() const;
  bool CanBack() const;
  void Back();

  void ActiveShield(bool isOn, float delayDeactive = 0.f);
  void ShowNotice(const std::string& content, bool isLocalizeContent, PopupNoticeType popupType, bool isBackable,
                  const std::string& title, const std::string& labelYes, const std::string& labelNo,
                  std::function<void()> yesCallback = {}, std::function<void()> noCallback = {},
                  std::function<void()> closeCallback = {});
  // What the data hub tells the player about their saved progress: a lasting notice waits
  // for OK (several queue up), the others are toasts.
  void ShowPlayerNotice(const GameData::PlayerNotice& notice);
  void ShowToastMessage(const std::string& content, bool isLocalize = false);
  void ShowToastMessage(MessageTemplateType type);
  void ShowToastMessageError(MessageErrorType errorType, bool isPlaySfxError = false);
  static std::string ErrorText(MessageErrorType errorType);
  void ShowWaiting(bool isOn);
  void FadeToLoadScene(const std::string& sceneName, std::function<void()> actionBeforeLoad = {});
  void Fade(FadeColor color, float fadingSpeedToMax, float fadingSpeedBackToMin, std::function<void()> toMaxCallback = {},
            std::function<void()> toMinCallback = {});
  void ShowTooltips(const std::string& content, engine::ui::TextAnchor textAnchor);

  void PlaySoundClick();
  void PlaySoundPowerupApear();
  void PlaySoundGameOver();
  void PlaySoundReward();
  void PlaySoundUpgrade();
  void PlaySoundVictory();
  void PlayMusicLobby();
  void PlayMusicInGame();
  // The in-game track name PlayMusicInGame asks for ("bgm_gameplay" + 1..3).
  static std::string InGameTrackName();

 private:
  Ads gameAds_;
  engine::Routine FadeRoutine(FadeColor color, float toMax, float toMin, std::function<void()> toMaxCallback,
                              std::function<void()> toMinCallback);
  void OnSceneLoaded();
  void ShowNextPlayerNotice();
  std::deque<std::string> waitingNotices_;
};
