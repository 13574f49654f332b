/*
 * Gathers the fixed texts and numbers that the rest of the game shares, plus one switch that can
 * change at run time; no object needs to be created.
 */
#pragma once
// Game-wide constants and switches.
struct GameConfig {
  // Bus and debug lines are written only while this is on (off in a release build).
  static inline bool isEnableLog = false;

  // Scene tags.
  static constexpr const char* TAG_MAP = "Map";
  static constexpr const char* TAG_ENEMY = "Enemy";
  static constexpr const char* TAG_PLAYER = "Player";
  // Differs from the plain enemy tag, so an exact match on one does not match the other.
  static constexpr const char* TAG_BULLET_ENEMY = "BulletEnemy";

  // Ad placement names.
  static constexpr const char* ADS_USE_PUNCH = "USE_PUNCH";
  static constexpr const char* ADS_USE_KATANA = "USE_KATANA";
  static constexpr const char* ADS_USE_HAMMER = "USE_HAMMER";
  static constexpr const char* ADS_USE_POWERUP = "USE_POWERUP";
  static constexpr const char* ADS_USE_REVIVE = "USE_REVIVE";
  static constexpr const char* ADS_USE_REFRESH_MISSION = "USE_REFRESH_MISSION";
  // The text says UPGRADE where the constant says UPDATE, and the attack one below ends in DAMAGE.
  // Look placements up by the text, not by the constant's name.
  static constexpr const char* ADS_USE_UPDATE_CRIT = "USE_UPGRADE_CRIT";
  static constexpr const char* ADS_USE_UPDATE_HP = "USE_UPGRADE_HP";
  static constexpr const char* ADS_USE_UPDATE_ATK = "USE_UPGRADE_DAMAGE";
  static constexpr const char* ADS_INTER_ENDGAME = "INTER_ENDGAME";
  static constexpr const char* ADS_INTER_CLICK_SHOP = "INTER_CLICKSHOP";
  static constexpr const char* ADS_INTER_CLICK_MISSIOIN = "INTER_CLICKMISSION";
  static constexpr const char* ADS_INTER_CLICK_GIFT = "INTER_CLICKGIFT";
  static constexpr const char* ADS_INTER_AUTO_IN_GAME = "INTER_AUTOSHOW_INGAME";
  static constexpr const char* ADS_USE_PRICE_ITEMSHOP = "PRICE_ITEMSHOP";

  // Analytics texts; {0} is the stage number.
  static constexpr const char* LOG_FB_WIN = "win map{0}";
  // With stage 3 filled in, this reads "lose map3".
  static constexpr const char* LOG_FB_LOSE = "lose map{0}";

  // Player-facing messages.
  static constexpr const char* SHOW_ADS_ERROR = "Video ads unable! Please check Network!";
  static constexpr const char* GIFT_BONUS_NOTVAILABLE = "Gift NotAvailable!";
  static constexpr const char* WATCH_FINISH_ADS = "Please non skip video!";
  static constexpr const char* CHECK_NETWORK = "Please check network!";

  static constexpr float admissibleError = 0.2f;
  // A character pointer, like the other texts here: == between two such pointers compares
  // addresses, so wrap one in std::string to compare the words.
  static constexpr const char* NameSceneGame = "Game";
};
