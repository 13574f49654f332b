#pragma once
// Names of the interface sounds, as the screens ask for them ("Sounds/" + name).
struct SoundCode {
  static constexpr const char* UI_BUTTONCLICK = "UI_btnClick";
  static constexpr const char* UI_GAMEOVER = "UI_gameover";
  static constexpr const char* UI_POPUPSFX = "UI_popup_sfx";  // no screen plays it
  static constexpr const char* UI_POPUPAPPEAR = "UI_powerup_appear";
  static constexpr const char* UI_REWARDSFX = "UI_reward_sfx";
  static constexpr const char* UI_UPGRADESFX = "UI_upgrade_sfx";
  static constexpr const char* UI_VICTORY = "UI_victory";
};
