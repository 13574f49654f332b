#pragma once
// Keys of the screens; each is a template under "UI/" + key.
struct UIKey {
  static constexpr const char* PREPARE_BATTLE = "ui_prepare_battle";
  static constexpr const char* SETTING = "ui_setting";
  static constexpr const char* MISSION = "ui_mission";
  static constexpr const char* MISSSION = "ui_misssion";  // declared, never opened
  static constexpr const char* ENDGAME = "ui_endgame";
  static constexpr const char* REVIVE = "ui_revive";
  static constexpr const char* POWERUP = "ui_powerup";
  static constexpr const char* GIFT = "ui_bonusgift";
  static constexpr const char* SHOP = "ui_shop_skin";
};
