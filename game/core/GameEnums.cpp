/*
 * Pairs each game identifier with its text name, one table per enumeration, for the shared name
 * templates to use. Every table is a specialization of the same function template, and the
 * ToString overloads at the end pass their value to EnumToName. A new enumerator needs its own row
 * here, as nothing derives the names from the enum itself.
 */
#include "game/core/GameEnums.h"

#include "game/core/EnumNames.h"
#include "game/core/StatsModifier.h"

// The table is built on the first call and then lives until the program ends, so the returned
// reference stays valid and no call copies the vector.
template <>
const std::vector<EnumName<WeaponEnum>>& EnumNames<WeaponEnum>() {
  static const std::vector<EnumName<WeaponEnum>> t = {
      {WeaponEnum::GLOVES, "GLOVES"}, {WeaponEnum::KATANA, "KATANA"}, {WeaponEnum::AXE, "AXE"}};
  return t;
}

// HP_MAX and HP are separate power-ups whose names differ only by the suffix, so compare whole
// names and not prefixes.
template <>
const std::vector<EnumName<PowerUpID>>& EnumNames<PowerUpID>() {
  static const std::vector<EnumName<PowerUpID>> t = {
      {PowerUpID::ATK_RATE, "ATK_RATE"},       {PowerUpID::ATK_SPEED, "ATK_SPEED"},
      {PowerUpID::CRIT_RATE, "CRIT_RATE"},     {PowerUpID::DASH_RANGER_RATE, "DASH_RANGER_RATE"},
      {PowerUpID::HP_MAX, "HP_MAX"},           {PowerUpID::HP, "HP"}};
  return t;
}

// Position and value part ways here: BOSS_METAL_KNIGHT is the tenth row, at index 9, but its value
// is 100. NONE has a row too, although kAllEnemyIds leaves it out, so this table has 13 rows
// against 12 ids there.
template <>
const std::vector<EnumName<EnemyID>>& EnumNames<EnemyID>() {
  static const std::vector<EnumName<EnemyID>> t = {
      {EnemyID::NONE, "NONE"},
      {EnemyID::TURTLE, "TURTLE"},
      {EnemyID::SKELETON, "SKELETON"},
      {EnemyID::GHOST_KNIGHT, "GHOST_KNIGHT"},
      {EnemyID::ORGE_HAMER, "ORGE_HAMER"},
      {EnemyID::BAT, "BAT"},
      {EnemyID::LITTLE_DRAGON, "LITTLE_DRAGON"},
      {EnemyID::DEVIL_EYES, "DEVIL_EYES"},
      {EnemyID::WARLOCK, "WARLOCK"},
      {EnemyID::BOSS_METAL_KNIGHT, "BOSS_METAL_KNIGHT"},
      {EnemyID::BOSS_HUNGRY_DEMONS, "BOSS_HUNGRY_DEMONS"},
      {EnemyID::BOSS_POISION_WORM, "BOSS_POISION_WORM"},
      {EnemyID::BOSS_LIGHTING_LIZARD_WARRIOR, "BOSS_LIGHTING_LIZARD_WARRIOR"}};
  return t;
}

// For the numbered skins the digit in the name equals the value, so SKIN_4 is 4, and DEFAULT takes
// 0.
template <>
const std::vector<EnumName<SkinID>>& EnumNames<SkinID>() {
  static const std::vector<EnumName<SkinID>> t = {
      {SkinID::DEFAULT, "DEFAULT"}, {SkinID::SKIN_1, "SKIN_1"}, {SkinID::SKIN_2, "SKIN_2"},
      {SkinID::SKIN_3, "SKIN_3"},   {SkinID::SKIN_4, "SKIN_4"}, {SkinID::SKIN_5, "SKIN_5"},
      {SkinID::SKIN_6, "SKIN_6"},   {SkinID::SKIN_7, "SKIN_7"}, {SkinID::SKIN_8, "SKIN_8"}};
  return t;
}

// "DEFAULT" stands for 5 here and in the sword and glove tables but for 0 in the skin table, so
// the name means nothing without its enumeration.
template <>
const std::vector<EnumName<HammerID>>& EnumNames<HammerID>() {
  static const std::vector<EnumName<HammerID>> t = {{HammerID::CHUY, "CHUY"}, {HammerID::KEO_MUT, "KEO_MUT"},
                                                    {HammerID::KHIEN, "KHIEN"}, {HammerID::SUNG, "SUNG"},
                                                    {HammerID::THOR, "THOR"},   {HammerID::DEFAULT, "DEFAULT"}};
  return t;
}

// The texts repeat the enumerators letter for letter, unusual spellings included. Data written
// with these names depends on them, so respelling one means changing that data too.
template <>
const std::vector<EnumName<SwordID>>& EnumNames<SwordID>() {
  static const std::vector<EnumName<SwordID>> t = {{SwordID::CAROT, "CAROT"}, {SwordID::DAO, "DAO"},
                                                   {SwordID::GHITA, "GHITA"}, {SwordID::KIEM, "KIEM"},
                                                   {SwordID::TRUONG_DAO, "TRUONG_DAO"},
                                                   {SwordID::DEFAULT, "DEFAULT"}};
  return t;
}

template <>
const std::vector<EnumName<GloveID>>& EnumNames<GloveID>() {
  static const std::vector<EnumName<GloveID>> t = {
      {GloveID::BANG_GAI, "BANG_GAI"},   {GloveID::CANG_CUA, "CANG_CUA"}, {GloveID::MUI_KHOAN, "MUI_KHOAN"},
      {GloveID::QUA_BONG, "QUA_BONG"},   {GloveID::ROBOT, "ROBOT"},       {GloveID::DEFAULT, "DEFAULT"}};
  return t;
}

template <>
const std::vector<EnumName<TypeShop>>& EnumNames<TypeShop>() {
  static const std::vector<EnumName<TypeShop>> t = {
      {TypeShop::SKIN, "SKIN"}, {TypeShop::HAMMER, "HAMMER"}, {TypeShop::SWORD, "SWORD"}, {TypeShop::GLOVE, "GLOVE"}};
  return t;
}

// These kinds are numbered apart from EventID: GET_POWERUP_ATK is 11 here and 13 there, and
// UPGRADE_CRIT matches the event named UPDATE_CRIT. Map between the two explicitly, never by a
// cast. The 17 rows agree with kMissionKindCount, which has to grow with them.
template <>
const std::vector<EnumName<TypeMisson>>& EnumNames<TypeMisson>() {
  static const std::vector<EnumName<TypeMisson>> t = {
      {TypeMisson::KILL_ENEMY, "KILL_ENEMY"},
      {TypeMisson::UPGRADE_ATK, "UPGRADE_ATK"},
      {TypeMisson::UPGRADE_SPEED, "UPGRADE_SPEED"},
      {TypeMisson::UPGRADE_CRIT, "UPGRADE_CRIT"},
      {TypeMisson::PLAY_GAME, "PLAY_GAME"},
      {TypeMisson::WATCH_VIDEO, "WATCH_VIDEO"},
      {TypeMisson::PLAY_BOXING, "PLAY_BOXING"},
      {TypeMisson::PLAY_KATANA, "PLAY_KATANA"},
      {TypeMisson::PLAY_AXE, "PLAY_AXE"},
      {TypeMisson::USE_SKILL, "USE_SKILL"},
      {TypeMisson::WIN_GAME, "WIN_GAME"},
      {TypeMisson::GET_POWERUP_ATK, "GET_POWERUP_ATK"},
      {TypeMisson::GET_POWERUP_SPEED, "GET_POWERUP_SPEED"},
      {TypeMisson::GET_POWERUP_CRIT, "GET_POWERUP_CRIT"},
      {TypeMisson::GET_POWERUP_DASH, "GET_POWERUP_DASH"},
      {TypeMisson::GET_POWERUP_HPMAX, "GET_POWERUP_HPMAX"},
      {TypeMisson::GET_POWERUP_HP, "GET_POWERUP_HP"}};
  return t;
}

// The enumeration comes from StatsModifier.h. It shares some names with PowerUpID, such as
// CRIT_RATE and ATK_SPEED, but the dash entry is DASH_RANGE here and DASH_RANGER_RATE there.
template <>
const std::vector<EnumName<StatsModifierType>>& EnumNames<StatsModifierType>() {
  static const std::vector<EnumName<StatsModifierType>> t = {
      {StatsModifierType::ATTACK_PERCENT, "ATTACK_PERCENT"}, {StatsModifierType::CRIT_RATE, "CRIT_RATE"},
      {StatsModifierType::CRIT_DAMAGE, "CRIT_DAMAGE"},       {StatsModifierType::FIRE_RATE, "FIRE_RATE"},
      {StatsModifierType::DASH_RANGE, "DASH_RANGE"},         {StatsModifierType::ATK_SPEED, "ATK_SPEED"}};
  return t;
}

// These stay below the tables: an explicit specialization has to be declared before the first use
// that would instantiate it.
const char* ToString(WeaponEnum v) { return EnumToName(v); }
const char* ToString(PowerUpID v) { return EnumToName(v); }
const char* ToString(EnemyID v) { return EnumToName(v); }
const char* ToString(SkinID v) { return EnumToName(v); }
const char* ToString(HammerID v) { return EnumToName(v); }
const char* ToString(SwordID v) { return EnumToName(v); }
const char* ToString(GloveID v) { return EnumToName(v); }
const char* ToString(TypeShop v) { return EnumToName(v); }
const char* ToString(TypeMisson v) { return EnumToName(v); }
// GameEnums.h does not declare this overload, unlike the nine above.
const char* ToString(StatsModifierType v) { return EnumToName(v); }
