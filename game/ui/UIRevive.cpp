#include "game/ui/UIRevive.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

void UIRevive::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  timeAutoOff = f.Float("timeAutoOff", timeAutoOff);
}

void UIRevive::Awake() {
  BaseUI::Awake();
  btNo = uibind::Get<engine::ui::Button>(this, "btNo");
  btRevive = uibind::Get<engine::ui::Button>(this, "btRevive");
  goAds = uibind::Object(this, "goAds");
  txtCountdown = uibind::Get<engine::ui::Text>(this, "txtCountdown", false);
}

void UIRevive::Start() {
  if (btNo) btNo->onClick.AddListener([this] { ClickBtNo(); });
  if (btRevive) btRevive->onClick.AddListener([this] { ClickBtRevive(); });
  if (goAds) goAds->SetActive(!GameData::isDeverloper);
}

void UIRevive::OnEnable() {
  answered_ = false;
  videoPending_ = false;
  StartCoroutine(AutoOff());
}

engine::Routine UIRevive::AutoOff() {
  // Real time: the offer counts down while the battle behind it is stopped.
  float left = timeAutoOff;
  while (left > 0.f) {
    if (txtCountdown) txtCountdown->text = std::to_string(static_cast<int>(std::ceil(left)));
    co_await engine::NextFrame{};
    // The offer waits while its video plays (on a phone the game is stopped under it);
    // running out meanwhile would end the battle under a video the player is watching.
    if (!videoPending_) left -= engine::Time::unscaledDeltaTime;
  }
  NoRevive();
}

void UIRevive::ClickBtNo() {
  NoRevive();
  UIManager::Instance()->PlaySoundClick();
}

void UIRevive::NoRevive() {
  // One answer per offer: the timer may still run during the close animation.
  if (answered_) return;
  answered_ = true;
  if (auto* gp = GamePlayController::Instance()) gp->ReviveHero(false);
  Close();
}

void UIRevive::ClickBtRevive() {
  UIManager::Instance()->PlaySoundClick();
  if (answered_) return;
  if (GameData::isDeverloper) {
    answered_ = true;
    if (auto* gp = GamePlayController::Instance()) gp->ReviveHero(true);
    Close();
    return;
  }
  engine::Ref<UIRevive> self(this);
  int level = GamePlayController::Instance() ? GamePlayController::Instance()->idStageLoad : 0;
  videoPending_ = true;
  UIManager::Instance()->ads->ShowRewarded([self](bool ok) {
    if (!self) return;
    self->videoPending_ = false;
    if (ok) {
      if (self->answered_) return;
      self->answered_ = true;
      if (auto* gp = GamePlayController::Instance()) gp->ReviveHero(true);
      self->Close();
    } else {
      self->NoRevive();
    }
  }, 0, level, "Game_UIRevive_BtnRevive");
}
