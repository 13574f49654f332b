/*
 * Keeps two mute switches in step with the user record and restores normal game speed when the
 * popup closes. OnEnable copies the saved flags into the popup and its toggles; a later toggle
 * change writes the flag back, then Adopt saves it and has the sound controller apply it. Both
 * buttons leave through the Close override.
 */
#include "game/ui/UISetting.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundController.h"
#include "game/core/GameData.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

void UISetting::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  linkUrlAndroid = f.String("linkUrlAndroid", linkUrlAndroid);
}

void UISetting::Awake() {
  BaseUI::Awake();
  togleMusic = uibind::Get<engine::ui::Toggle>(this, "togleMusic");
  togleSound = uibind::Get<engine::ui::Toggle>(this, "togleSound");
  btRateUs = uibind::Get<engine::ui::Button>(this, "btRateUs");
  btClose = uibind::Get<engine::ui::Button>(this, "btClose");
}

void UISetting::Start() {
  if (btClose) btClose->onClick.AddListener([this] { ClickBtClose(); });
  if (btRateUs) btRateUs->onClick.AddListener([this] { ClickBtRateUs(); });
  if (togleMusic) togleMusic->onValueChanged.AddListener([this](bool v) { ClickToggleMusic(v); });
  if (togleSound) togleSound->onValueChanged.AddListener([this](bool v) { ClickToggleSound(v); });
}

void UISetting::OnEnable() {
  isOffMusic = GameData::userData.isOffMusic;
  isOffSound = GameData::userData.isOffSound;
  // Set without notifying, so that showing the stored state does not run the click handlers, which
  // would save and play a sound.
  if (togleMusic) togleMusic->SetIsOnWithoutNotify(isOffMusic);
  if (togleSound) togleSound->SetIsOnWithoutNotify(isOffSound);
}

// Saves the switched record and makes the sound manager follow it.
static void Adopt() {
  GameData::SaveDataUser();
  if (auto* s = SoundController::Instance()) s->SettingSound();
}

void UISetting::ClickToggleMusic(bool value) {
  // A toggle reporting the value already held changes nothing, so the save and the click sound are
  // skipped.
  if (value == isOffMusic) return;
  isOffMusic = value;
  GameData::userData.isOffMusic = value;
  Adopt();
  UIManager::Instance()->PlaySoundClick();
}

void UISetting::ClickToggleSound(bool value) {
  if (value == isOffSound) return;
  isOffSound = value;
  GameData::userData.isOffSound = value;
  Adopt();
  UIManager::Instance()->PlaySoundClick();
}

void UISetting::ClickBtRateUs() {
  Close();
  UIManager::Instance()->PlaySoundClick();
}

void UISetting::ClickBtClose() {
  Close();
  UIManager::Instance()->PlaySoundClick();
}

void UISetting::Close() {
  BaseUI::Close();
  // The scale becomes exactly 1, whatever it was before the popup opened.
  engine::Time::timeScale = 1.f;
  UIManager::Instance()->PlaySoundClick();
}
