#pragma once
// The identifiers designer data is indexed by. Catalogues indexed by one of these need
// exactly one asset per value, starting at 0 (enemies are found by search instead).
#include <cstdint>

enum class WeaponEnum : int32_t { GLOVES = 0, KATANA = 1, AXE = 2 };

enum class PowerUpID : int32_t { ATK_RATE = 0, ATK_SPEED = 1, CRIT_RATE = 2, DASH_RANGER_RATE = 3, HP_MAX = 4, HP = 5 };

// Bosses start at 100, after a gap.
enum class EnemyID : int32_t {
  NONE = 0,
  TURTLE = 1,
  SKELETON = 2,
  GHOST_KNIGHT = 3,
  ORGE_HAMER = 4,
  BAT = 5,
  LITTLE_DRAGON = 6,
  DEVIL_EYES = 7,
  WARLOCK = 8,
  BOSS_METAL_KNIGHT = 100,
  BOSS_HUNGRY_DEMONS = 101,
  BOSS_POISION_WORM = 102,
  BOSS_LIGHTING_LIZARD_WARRIOR = 103,
};

// The default hero skin is 0 while the default weapon variants are 5 (the saved record's
// starting lists follow the same numbers).
enum class SkinID : int32_t { DEFAULT = 0, SKIN_1, SKIN_2, SKIN_3, SKIN_4, SKIN_5, SKIN_6, SKIN_7, SKIN_8 };
enum class HammerID : int32_t { CHUY = 0, KEO_MUT = 1, KHIEN = 2, SUNG = 3, THOR = 4, DEFAULT = 5 };
enum class SwordID : int32_t { CAROT = 0, DAO = 1, GHITA = 2, KIEM = 3, TRUONG_DAO = 4, DEFAULT = 5 };
enum class GloveID : int32_t { BANG_GAI = 0, CANG_CUA = 1, MUI_KHOAN = 2, QUA_BONG = 3, ROBOT = 4, DEFAULT = 5 };

enum class TypeShop : int32_t { SKIN = 0, HAMMER = 1, SWORD = 2, GLOVE = 3 };

// Mission kinds; the mission catalogue holds one entry per kind, at the kind's index.
enum class TypeMisson : int32_t {
  KILL_ENEMY = 0,
  UPGRADE_ATK = 1,
  UPGRADE_SPEED = 2,
  UPGRADE_CRIT = 3,
  PLAY_GAME = 4,
  WATCH_VIDEO = 5,
  PLAY_BOXING = 6,
  PLAY_KATANA = 7,
  PLAY_AXE = 8,
  USE_SKILL = 9,
  WIN_GAME = 10,
  GET_POWERUP_ATK = 11,
  GET_POWERUP_SPEED = 12,
  GET_POWERUP_CRIT = 13,
  GET_POWERUP_DASH = 14,
  GET_POWERUP_HPMAX = 15,
  GET_POWERUP_HP = 16,
};

// Counts, for loops and index checks.
inline constexpr int kWeaponCount = 3;
inline constexpr int kPowerUpCount = 6;
inline constexpr int kSkinCount = 9;
inline constexpr int kHammerCount = 6;
inline constexpr int kSwordCount = 6;
inline constexpr int kGloveCount = 6;
inline constexpr int kMissionKindCount = 17;

// Every species and boss, in id order.
inline constexpr EnemyID kAllEnemyIds[] = {
    EnemyID::TURTLE,           EnemyID::SKELETON,          EnemyID::GHOST_KNIGHT,
    EnemyID::ORGE_HAMER,       EnemyID::BAT,               EnemyID::LITTLE_DRAGON,
    EnemyID::DEVIL_EYES,       EnemyID::WARLOCK,           EnemyID::BOSS_METAL_KNIGHT,
    EnemyID::BOSS_HUNGRY_DEMONS, EnemyID::BOSS_POISION_WORM, EnemyID::BOSS_LIGHTING_LIZARD_WARRIOR,
};
inline bool IsBoss(EnemyID id) { return static_cast<int32_t>(id) >= 100; }

// Member names as designers write them in data ("TURTLE"); nullptr for a value outside the
// enumeration. The reverse lookups return false for an unknown name.
const char* ToString(WeaponEnum v);
const char* ToString(PowerUpID v);
const char* ToString(EnemyID v);
const char* ToString(SkinID v);
const char* ToString(HammerID v);
const char* ToString(SwordID v);
const char* ToString(GloveID v);
const char* ToString(TypeShop v);
const char* ToString(TypeMisson v);
