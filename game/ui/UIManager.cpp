/*
 * Keeps the stack of open screens and routes the back key, notices, fades and sounds. LoadUI
 * reuses or instantiates a screen, pushes it on activeUIs and draws it one step above the last;
 * HideUI pops it and gives the step back. Both rely on a screen's object name being its key in
 * cachedUIs. A scene change can destroy screens without HideUI, so entries may read as empty and
 * are pruned before use. The fade, the shield's timeout and the notice queue run on over later
 * frames, with isFading blocking both the back key and a second fade.
 */
#include "game/ui/UIManager.h"

#include "game/core/GameData.h"

#include <algorithm>

#include "engine/io/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SoundController.h"
#include "game/core/GameConfig.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PopupNotice.h"
#include "game/ui/PopupToastMessage.h"
#include "game/ui/PopupWaiting.h"
#include "game/ui/Tooltips.h"

namespace {
// Debug lines of the manager follow the game's log switch.
template <class... A>
void DebugLog(fmt::format_string<A...> f, A&&... a) {
  if (GameConfig::isEnableLog) engine::log::Debugf(f, std::forward<A>(a)...);
}
}  // namespace

// An absent key leaves its reference as it was, and the methods below test these references before
// use, so a manager without popups still works. The fields must be read before Awake, which
// compares notice to decide which manager stays.
void UIManager::ReadFields(const engine::Fields& f) {
  if (f.Has("notice")) notice = f.Component<PopupNotice>("notice");
  if (f.Has("tooltips")) tooltips = f.Component<Tooltips>("tooltips");
  if (f.Has("toast")) toast = f.Component<PopupToastMessage>("toast");
  if (f.Has("waiting")) waiting = f.Component<PopupWaiting>("waiting");
  if (auto* go = f.Object("shieldUI")) shieldUI = go;
  if (f.Has("imgFade")) imgFade = f.Component<engine::ui::Image>("imgFade");
  if (auto* go = f.Object("groupScreenOverlayUI")) groupScreenOverlayUI = go;
}

void UIManager::Update() {
  for (const engine::KeyEvent& k : engine::Input::keyEvents())
    if (k.key == engine::Key::Back && k.down && CanBack()) Back();
}

void UIManager::Awake() {
  // One manager for the run: a second splash scene's copy gives way to the first, unless
  // the first is a bare one made on demand before the splash scene built the real one.
  UIManager* first = Instance();
  if (first != this) {
    if (!first->notice && notice) {
      engine::GameObject::Destroy(first->gameObject());
      // The singleton still refers to the manager just destroyed; it is reset and then asked again
      // so that it resolves anew.
      Reset();
      Instance();
    } else {
      engine::GameObject::Destroy(gameObject());
      // The copy that gives way leaves before it registers the scene listener and the notice
      // handler, which would otherwise point at an object about to be destroyed.
      return;
    }
  }
  engine::GameObject::DontDestroyOnLoad(gameObject());
  engine::Engine::Instance().AddSceneLoadedListener(this, [this](const std::string&) { OnSceneLoaded(); });
  GameData::SetPlayerNoticeHandler(this, [this](const GameData::PlayerNotice& n) { ShowPlayerNotice(n); });
  // Both would cover the screen if left on from the prefab; Fade and ActiveShield switch them on
  // when needed.
  if (imgFade) imgFade->gameObject()->SetActive(false);
  if (shieldUI) shieldUI->SetActive(false);
}

void UIManager::OnSceneLoaded() {
  if (tooltips) tooltips->Close();
  // Screens of the old scene are gone without closing; their drawing orders are given back,
  // or every battle (its end screen dies with the reload) would push new screens higher
  // until they covered the permanent popups.
  activeUIs.erase(std::remove_if(activeUIs.begin(), activeUIs.end(), [](const engine::Ref<BaseUI>& r) { return !r; }),
                  activeUIs.end());
  // The counter restarts from the highest surviving screen: if one is left at 40, the next opens
  // at 60; if none is left, the next opens at 20.
  int highest = 0;
  for (auto& r : activeUIs)
    if (auto* c = r->GetComponent<engine::ui::Canvas>()) highest = std::max(highest, c->sortingOrder);
  lastSortingOrder = highest;
}

// Returns null when the template doesn't exist or has no BaseUI at its root, so callers must check
// the result. A live cached instance is used again, whether it is parked or still open.
BaseUI* UIManager::LoadUI(const std::string& key, bool backable, bool pooling) {
  BaseUI* ui = nullptr;
  auto it = cachedUIs.find(key);
  if (it != cachedUIs.end() && it->second) {
    ui = it->second.get();
    // A parked screen sits under groupScreenOverlayUI, where HideUI put it; it has to leave that
    // parent before it is shown as a screen of its own.
    ui->transform()->SetParent(nullptr);
  } else {
    std::string path = UI_PREFAB_PATH + key;
    if (!engine::Prefab::Exists(path)) {
      engine::log::Debugf("UI key not found={}", key);
      return nullptr;
    }
    engine::GameObject* go = engine::Prefab::Instantiate(path);
    // HideUI finds the cache entry by object name, so the name must equal the key.
    go->SetName(key);
    ui = go->GetComponent<BaseUI>();
    if (!ui) {
      engine::log::Errorf("screen template '{}' has no screen component at its root", path);
      engine::GameObject::Destroy(go);
      return nullptr;
    }
    // Cached even without pooling, so a second request for an open screen gets the same instance;
    // HideUI erases the entry when it destroys the screen.
    cachedUIs[key] = ui;
  }
  activeUIs.erase(std::remove_if(activeUIs.begin(), activeUIs.end(), [](const engine::Ref<BaseUI>& r) { return !r; }),
                  activeUIs.end());
  // A screen that is already open keeps its single entry, so one pop in HideUI takes it off the
  // stack completely.
  if (std::find(activeUIs.begin(), activeUIs.end(), engine::Ref<BaseUI>(ui)) == activeUIs.end())
    activeUIs.emplace_back(ui);
  if (auto* canvas = ui->GetComponent<engine::ui::Canvas>()) {
    // With a step of 20, the first screen draws at 20 and one opened over it at 40.
    lastSortingOrder += SORTING_ORDER_STEP;
    canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cameraUI.get();
    canvas->sortingLayerName = "Popup";
    canvas->sortingOrder = lastSortingOrder;
  }
  // Set on every opening, because a reused instance still carries the flags of its previous one.
  // HideUI reads isPoolingWhenClose to choose between parking and destroying.
  ui->isBackable = backable;
  ui->isPoolingWhenClose = pooling;
  ui->isLoadFromResources = true;
  ui->CatchTouches();  // opened again while its close was still playing
  ui->gameObject()->SetActive(true);
  return ui;
}

// Walks down from the top past entries whose screen has been destroyed; null when no live screen
// is left.
BaseUI* UIManager::TopUI() const {
  for (auto it = activeUIs.rbegin(); it != activeUIs.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

// Takes a non-null screen. Only the top one is popped and, if it is pooled, parked.
void UIManager::HideUI(BaseUI* ui) {
  const std::string& name = ui->gameObject()->name();
  if (!cachedUIs.count(name) && ui->isPoolingWhenClose) cachedUIs[name] = ui;
  // Entries of screens a scene change destroyed read as empty.
  while (!activeUIs.empty() && !activeUIs.back()) activeUIs.pop_back();
  if (activeUIs.empty()) return;
  BaseUI* top = activeUIs.back().get();
  // A screen closed from beneath another is destroyed even if it is marked for pooling. Its entry
  // stays in activeUIs, reads as empty once the object is gone, and is pruned later.
  if (top != ui) {
    DebugLog("HideUI={}, LastestUI={}", name, top->gameObject()->name());
    cachedUIs.erase(name);
    engine::GameObject::Destroy(ui->gameObject());
    return;
  }
  activeUIs.pop_back();
  if (ui->isPoolingWhenClose) {
    // The cachedUIs entry is kept, which is how LoadUI finds the parked screen again.
    ui->transform()->SetParent(groupScreenOverlayUI ? groupScreenOverlayUI->transform() : nullptr);
  } else {
    cachedUIs.erase(name);
    engine::GameObject::Destroy(ui->gameObject());
  }
  lastSortingOrder -= SORTING_ORDER_STEP;
}

bool UIManager::CanBack() const {
  if (isFading) return false;
  // Tests each reference rather than the vector's size, since entries of destroyed screens can
  // still be present.
  bool anyScreen = std::any_of(activeUIs.begin(), activeUIs.end(), [](const engine::Ref<BaseUI>& r) { return bool(r); });
  return anyScreen || (waiting && waiting->gameObject()->activeInHierarchy()) ||
         (notice && notice->gameObject()->activeInHierarchy());
}

// The notice has first claim on the key; when it isn't backable, the press goes to the top screen.
void UIManager::Back() {
  if (notice && notice->IsBackable()) {
    notice->Back();
    return;
  }
  if (BaseUI* top = TopUI()) top->Back();
}

void UIManager::ActiveShield(bool isOn, float delayDeactive) {
  if (!shieldUI) return;
  shieldUI->SetActive(isOn);
  if (!isOn) return;
  // Every request schedules its own safety check; none is cancelled.
  engine::Ref<engine::GameObject> shield = shieldUI;
  // A delay of zero or less means 10 seconds, so a caller that never turns the shield off can't
  // block input for good.
  engine::Tweens::DelayedCall(this, delayDeactive > 0.f ? delayDeactive : 10.f, [shield] {
    if (shield && shield->activeSelf()) shield->SetActive(false);
  }, true);
}

// The unnamed flag is ignored. Without a notice popup, nothing is shown and none of the callbacks
// run.
void UIManager::ShowNotice(const std::string& content, bool, PopupNoticeType popupType, bool backable,
                           const std::string& title, const std::string& labelYes, const std::string& labelNo,
                           std::function<void()> yes, std::function<void()> no, std::function<void()> close) {
  if (notice)
    notice->Show(content, popupType, backable, title, labelYes, labelNo, std::move(yes), std::move(no), std::move(close));
}

void UIManager::ShowPlayerNotice(const GameData::PlayerNotice& n) {
  if (!n.lasting) {
    ShowToastMessage(n.text);
    return;
  }
  // One at a time: the next waits until the player has read the one before.
  waitingNotices_.push_back(n.text);
  // The notice on display stays at the front of the queue, so a size of 1 means nothing was
  // showing. If A and then B arrive, A is shown at once and B makes the size 2 and waits.
  if (waitingNotices_.size() == 1) ShowNextPlayerNotice();
}

void UIManager::ShowNextPlayerNotice() {
  if (waitingNotices_.empty()) return;
  // After the popup has closed itself (its OK closes it once this returns).
  auto next = [this] {
    engine::Tweens::DelayedCall(this, 0.3f, [this] {
      // The answered notice is removed only now, so one that arrives during the 0.3 seconds still
      // finds the queue occupied and waits its turn.
      if (!waitingNotices_.empty()) waitingNotices_.pop_front();
      ShowNextPlayerNotice();
    }, true);
  };
  // Only the yes callback moves the queue on, which is why the notice is shown with OK alone and
  // as not backable.
  ShowNotice(waitingNotices_.front(), false, PopupNoticeType::Yes, false, "NOTICE", "OK", "", next, {}, {});
}

void UIManager::ShowToastMessage(const std::string& content, bool) {
  if (toast) toast->Show(content);
}

void UIManager::ShowToastMessage(MessageTemplateType type) {
  switch (type) {
    case MessageTemplateType::COMEBACK_TOMORROW: ShowToastMessage("Please come back tomorrow!"); return;
    case MessageTemplateType::COMING_SOON: ShowToastMessage("Coming soon next updated."); return;
  }
  ShowToastMessage("");
}

// There is no default label, so a compiler can warn when a new enumerator lacks its text; a value
// outside the list gives an empty string.
std::string UIManager::ErrorText(MessageErrorType t) {
  switch (t) {
    case MessageErrorType::DEFAULT: return "An error occurred. Please try again later...";
    case MessageErrorType::NETWORK_CONNECTION_FAILED: return "Unable to connect. Please check your network connection.";
    case MessageErrorType::INSUFFICIENT_RESOURCES: return "Insufficient resources";
    case MessageErrorType::NOT_ENOUGH_GEMS: return "Not enough gems";
    case MessageErrorType::NOT_ENOUGH_GOLD: return "Not enough gold";
    case MessageErrorType::INVALID_NAME: return "Invalid name";
    case MessageErrorType::SUSPENDED_ACCOUNT: return "Your account has been suspended";
    case MessageErrorType::UPDATE_NEW_VERSION: return "Please update the lastest game version!";
    case MessageErrorType::SUSPENDED_ACCOUNT_AND_BLOCK_DEVICE: return "Your account and your device have been suspended.";
  }
  return "";
}

void UIManager::ShowToastMessageError(MessageErrorType errorType, bool) { ShowToastMessage(ErrorText(errorType)); }

void UIManager::ShowWaiting(bool isOn) {
  if (!waiting) return;
  if (isOn) waiting->Show(20);
  else waiting->Close();
}

// Goes black in about a seventh of a second, loads at full black so the change is hidden, then
// clears over about one second. An empty scene name runs only the action.
void UIManager::FadeToLoadScene(const std::string& sceneName, std::function<void()> actionBeforeLoad) {
  Fade(FadeColor::Black, 7.f, 1.f, [sceneName, actionBeforeLoad] {
    if (actionBeforeLoad) actionBeforeLoad();
    if (!sceneName.empty()) engine::Engine::Instance().LoadScene(sceneName);
  });
}

// toMax and toMin are speeds in alpha per second, not target values, and both must be above zero
// or the fade never ends. A request made during a running fade is dropped together with its
// callbacks.
void UIManager::Fade(FadeColor color, float toMax, float toMin, std::function<void()> toMaxCallback,
                     std::function<void()> toMinCallback) {
  if (isFading) return;
  isFading = true;
  ActiveShield(true);
  StartCoroutine(FadeRoutine(color, toMax, toMin, std::move(toMaxCallback), std::move(toMinCallback)));
}

// The callbacks are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
engine::Routine UIManager::FadeRoutine(FadeColor color, float toMax, float toMin, std::function<void()> toMaxCallback,
                                       std::function<void()> toMinCallback) {
  glm::vec4 c = color == FadeColor::Black ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
  c.a = 0.f;
  if (imgFade) {
    imgFade->color = c;
    imgFade->gameObject()->SetActive(true);
  }
  bool rising = true;
  // Alpha is counted here and not read back from the image, so the timing and callbacks work
  // without imgFade too.
  float alpha = 0.f;
  for (;;) {
    // Setting isFading to false from elsewhere stops the fade at its next frame, without the
    // closing steps below.
    if (!isFading) co_return;
    // Unscaled: a fade must finish while a battle is paused.
    float dt = engine::Time::unscaledDeltaTime;
    if (rising) {
      // At speed 7 and 60 frames a second, alpha gains about 0.117 a frame and reaches 1 on the
      // ninth.
      alpha = std::min(1.f, alpha + toMax * dt);
      if (imgFade) imgFade->color.a = alpha;
      if (alpha >= 1.f) {
        // Cleared first, so the callback runs exactly once, while the image is fully opaque.
        rising = false;
        if (toMaxCallback) toMaxCallback();
      }
    } else {
      alpha = std::max(0.f, alpha - toMin * dt);
      if (imgFade) imgFade->color.a = alpha;
      if (alpha <= 0.f) {
        isFading = false;
        if (toMinCallback) toMinCallback();
        ActiveShield(false);
        if (imgFade) imgFade->gameObject()->SetActive(false);
        co_return;
      }
    }
    co_await engine::NextFrame{};
  }
}

void UIManager::ShowTooltips(const std::string& content, engine::ui::TextAnchor textAnchor) {
  if (!tooltips) return;
  // The tooltip is placed where the pointer is at the moment of the call.
  glm::vec2 p = engine::Input::pointerPosition();
  tooltips->Show(content, glm::vec3(p, 0.f), textAnchor);
}

// The sound wrappers below go through here; without a SoundController they stay silent.
static void Play(const char* name) {
  if (auto* s = SoundController::Instance()) s->PlaySound(name);
}

void UIManager::PlaySoundClick() { Play("UI_btnClick"); }
void UIManager::PlaySoundPowerupApear() { Play("UI_powerup_appear"); }
void UIManager::PlaySoundGameOver() { Play("UI_gameover"); }
void UIManager::PlaySoundReward() { Play("UI_reward_sfx"); }
void UIManager::PlaySoundUpgrade() { Play("UI_upgrade_sfx"); }
void UIManager::PlaySoundVictory() { Play("UI_victory"); }

void UIManager::PlayMusicLobby() {
  if (auto* s = SoundController::Instance()) s->PlayMusic("bgm_lobby");
}

// The upper bound 4 is exclusive. Each call draws afresh, so the same track can come up twice in a
// row.
std::string UIManager::InGameTrackName() { return "bgm_gameplay" + std::to_string(engine::Random::Range(1, 4)); }

void UIManager::PlayMusicInGame() {
  if (auto* s = SoundController::Instance()) s->PlayMusic(InGameTrackName());
}
