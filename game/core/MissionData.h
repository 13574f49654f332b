#pragma once
// One mission kind: how many events it needs and the text of the missions screen.
#include <string>

#include "game/core/GameEnums.h"

struct MissionData {
  TypeMisson typeMission = TypeMisson::KILL_ENEMY;
  int quantityRequest = 0;
  std::string description;
};
