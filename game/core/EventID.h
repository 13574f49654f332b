#pragma once
#include <cstdint>

// What happened; posts carry no payload, listeners read the shared records.
enum class EventID : int32_t {
  None = 0,
  UPDATEGOLD = 1,
  MONSTER_DEAD = 2,
  UPGRADE_ATK = 3,
  UPGRADE_SPEED = 4,
  UPDATE_CRIT = 5,
  PLAY_GAME = 6,
  WATCH_VIDEO = 7,
  PLAY_BOXING = 8,
  PLAY_KATANA = 9,
  PLAY_AXE = 10,
  USE_SKILL = 11,
  WIN_GAME = 12,
  GET_POWERUP_ATK = 13,
  GET_POWERUP_SPEED = 14,
  GET_POWERUP_CRIT = 15,
  GET_POWERUP_DASH = 16,
  GET_POWERUP_HPMAX = 17,
  GET_POWERUP_HP = 18,
  UPDATE_HP = 19,
};

const char* ToString(EventID id);
