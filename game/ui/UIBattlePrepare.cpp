/*
 * Lets the player pick a weapon and then starts the battle. The weapon buttons share ClickWeapon,
 * which goes on directly or asks for a rewarded video first. Every choice ends in SetPlayWith,
 * which records the weapon, announces it and calls PlayGame. Back is the way out without a battle.
 */
#include "game/ui/UIBattlePrepare.h"

#include "engine/io/Random.h"
#include "engine/scene/GameObject.h"
#include "game/battle/GamePlayController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/ui/AdBadges.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

void UIBattlePrepare::Awake() {
  BaseUI::Awake();
  btUsePunch = uibind::Get<engine::ui::Button>(this, "btUsePunch");
  btUseKatana = uibind::Get<engine::ui::Button>(this, "btUseKatana");
  btUseHammer = uibind::Get<engine::ui::Button>(this, "btUseHammer");
  btNothanks = uibind::Get<engine::ui::Button>(this, "btNothanks");
  txtLevelCamapagin = uibind::Get<engine::ui::Text>(this, "txtLevelCamapagin");
  goAds = FindAdBadges(this);
}

void UIBattlePrepare::Start() {
  if (btUsePunch) btUsePunch->onClick.AddListener([this] { ClickBtUsePunch(); });
  if (btUseKatana) btUseKatana->onClick.AddListener([this] { ClickBtUseKataNa(); });
  if (btUseHammer) btUseHammer->onClick.AddListener([this] { ClickBtUseHammer(); });
  if (btNothanks) btNothanks->onClick.AddListener([this] { ClickBtNoThanks(); });
}

// Runs on every activation, so label and badges follow current progress. With no stage completed
// the label reads "LEVEL 1" and the badges are hidden.
void UIBattlePrepare::OnEnable() {
  int done = GameData::userData.levelCampaginComplete;
  if (txtLevelCamapagin) txtLevelCamapagin->text = "LEVEL " + std::to_string(done + 1);
  for (auto* g : goAds) g->SetActive(!GameData::isDeverloper && done > 0);
}

void UIBattlePrepare::ClickWeapon(int weapon, const char* placement) {
  UIManager::Instance()->PlaySoundClick();
  int done = GameData::userData.levelCampaginComplete;
  // The same condition hides the badges in OnEnable; keep the two in step, or a badge will promise
  // something other than what the click does.
  if (done == 0 || GameData::isDeverloper) {
    SetPlayWith(weapon);
    return;
  }
  // The video's answer can come after this screen is gone, so the callback holds a checked
  // reference instead of a bare this.
  engine::Ref<UIBattlePrepare> self(this);
  UIManager::Instance()->ads->ShowRewarded([self, weapon](bool ok) {
    if (!self) return;
    // Without a reward the screen stays open behind the toast, and the player can choose again.
    if (ok) self->SetPlayWith(weapon);
    else UIManager::Instance()->ShowToastMessage("Please check network!");
  }, 0, done + 1, placement);
}

void UIBattlePrepare::ClickBtUsePunch() { ClickWeapon(0, "Game_UIBattlePrepare_BtnUseGloves"); }
void UIBattlePrepare::ClickBtUseKataNa() { ClickWeapon(1, "Game_UIBattlePrepare_BtnUseKatana"); }
void UIBattlePrepare::ClickBtUseHammer() { ClickWeapon(2, "Game_UIBattlePrepare_BtnUseHammer"); }

// Needs no video at any stage, since it calls SetPlayWith directly.
void UIBattlePrepare::ClickBtNoThanks() {
  SetPlayWith(engine::Random::Range(0, 3));
  UIManager::Instance()->PlaySoundClick();
}

void UIBattlePrepare::SetPlayWith(int typeWeapon) {
  // Indexed by weapon number, which is also cast to WeaponEnum, so the orders must agree: 0
  // boxing, 1 katana, 2 axe. The hammer button therefore posts PLAY_AXE.
  static const EventID events[] = {EventID::PLAY_BOXING, EventID::PLAY_KATANA, EventID::PLAY_AXE};
  // A number outside 0 to 2 changes no weapon and posts no event, but the battle still starts.
  if (typeWeapon >= 0 && typeWeapon <= 2) {
    if (auto* gp = GamePlayController::Instance()) gp->weaponCurrent = static_cast<WeaponEnum>(typeWeapon);
    EventDispatcherExtension::PostEvent(this, events[typeWeapon]);
  }
  // Comes last, so the weapon is set and announced before the battle begins.
  PlayGame();
}

void UIBattlePrepare::PlayGame() {
  Close();
  if (HomeManager::Instance) HomeManager::Instance->PlayGame();
}

void UIBattlePrepare::Back() {
  if (!isBackable) return;
  Close();
  if (HomeManager::Instance) HomeManager::Instance->ActiveLobby(true);
}
