#include "game/core/GameData.h"

// Placeholder bodies until the mission rules land in this file.
void GameData::RegisterMissionListeners() {}
void GameData::CheckResetMission() {}
