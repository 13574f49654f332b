/*
 * Offers one power-up during a battle and reports the answer to the battle controller. SetLayout
 * stores the offer and shows only its button. Accepting runs through a rewarded video, or directly
 * in developer mode, to UsePowerUp; declining passes a null power-up to the controller instead.
 */
#include "game/ui/UIChosePowerUp.h"

#include "engine/scene/GameObject.h"
#include "game/battle/GamePlayController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/ui/AdBadges.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

// Gives the stage number reported with the videos: the loaded stage if a battle controller exists,
// otherwise the one after the last completed.
static int StageLoad() {
  auto* gp = GamePlayController::Instance();
  return gp ? gp->idStageLoad : GameData::userData.levelCampaginComplete + 1;
}

void UIChosePowerUp::Awake() {
  BaseUI::Awake();
  // The order must follow the PowerUpID values, because SetLayout uses the id as an index. A
  // missing button still takes its place as null, so later ones do not shift.
  static const char* names[] = {"btATK_RATE", "btATK_SPEED", "btCRIT_RATE", "btDASH_RANGER_RATE", "btHP_MAX", "btHP"};
  for (const char* n : names) listBtPowerup.push_back(uibind::Get<engine::ui::Button>(this, n));
  btNo = uibind::Get<engine::ui::Button>(this, "btNo");
  goAds = FindAdBadges(this);
}

void UIChosePowerUp::Start() {
  if (btNo) btNo->onClick.AddListener([this] { ClickBtNo(); });
  for (size_t i = 0; i < listBtPowerup.size(); ++i)
    if (listBtPowerup[i]) listBtPowerup[i]->onClick.AddListener([this, i] { ClickBtPowerUp(static_cast<int>(i)); });
  for (auto* g : goAds) g->SetActive(!GameData::isDeverloper);
}

void UIChosePowerUp::SetLayout(const PowerUpData& offered) {
  data = offered;
  for (auto* b : listBtPowerup)
    if (b) b->gameObject()->SetActive(false);
  // An id outside the list leaves all power-up buttons hidden.
  int i = static_cast<int>(data.id);
  if (i >= 0 && i < static_cast<int>(listBtPowerup.size()) && listBtPowerup[i])
    listBtPowerup[i]->gameObject()->SetActive(true);
  UIManager::Instance()->PlaySoundPowerupApear();
}

// The index is ignored: what is granted comes from the stored offer, whose button is the only one
// shown.
void UIChosePowerUp::ClickBtPowerUp(int) {
  UIManager::Instance()->PlaySoundClick();
  if (GameData::isDeverloper) {
    UsePowerUp();
    Close();
    return;
  }
  engine::Ref<UIChosePowerUp> self(this);
  // ToString may return null, which must not be appended to a string, so an empty text takes its
  // place.
  std::string placement = std::string("Game_UIChosePowerUp_BtnPowerUp") + (ToString(data.id) ? ToString(data.id) : "");
  UIManager::Instance()->ads->ShowRewarded([self](bool ok) {
    if (!self) return;
    // Closing and granting happen only after a successful video; otherwise the offer stays open
    // for another try.
    if (ok) {
      self->Close();
      self->UsePowerUp();
    } else {
      UIManager::Instance()->ShowToastMessage("Please check network!");
    }
  }, 0, StageLoad(), placement);
}

std::optional<EventID> UIChosePowerUp::EventOf(PowerUpID id) {
  switch (id) {
    case PowerUpID::ATK_RATE: return EventID::GET_POWERUP_ATK;
    case PowerUpID::ATK_SPEED: return EventID::GET_POWERUP_SPEED;
    case PowerUpID::CRIT_RATE: return EventID::GET_POWERUP_CRIT;
    case PowerUpID::DASH_RANGER_RATE: return EventID::GET_POWERUP_DASH;
    case PowerUpID::HP_MAX: return EventID::GET_POWERUP_HPMAX;
    case PowerUpID::HP: return EventID::GET_POWERUP_HP;
  }
  // Reached only by a value outside the listed ones. UsePowerUp then posts no event, though the
  // controller still receives the data.
  return std::nullopt;
}

void UIChosePowerUp::UsePowerUp() {
  // Passes the address of this screen's own copy of the offer, made in SetLayout.
  if (auto* gp = GamePlayController::Instance()) gp->AddBonusPowerUp(&data);
  if (auto ev = EventOf(data.id)) EventDispatcherExtension::PostEvent(this, *ev);
}

void UIChosePowerUp::ClickBtNo() {
  Close();
  // The null pointer is how the controller is told that nothing was taken. It is sent before the
  // interstitial is requested, so the answer does not wait for the ad.
  if (auto* gp = GamePlayController::Instance()) gp->AddBonusPowerUp(nullptr);
  UIManager::Instance()->PlaySoundClick();
  UIManager::Instance()->ads->ShowInterstitial(nullptr, 0, StageLoad(), "Game_UIPowerUp_BtnNo");
}

void UIChosePowerUp::Back() {
  // Going back counts as declining, so the controller gets its answer this way too.
  if (isBackable) ClickBtNo();
}
