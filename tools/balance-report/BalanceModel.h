#pragma once
// A steady player against the catalogues: after each won stage they take the stage reward
// (times a video multiplier), the kill gold of the stage and, every few stages, the timed
// gift, and spend everything on the cheapest upgrade (the game's strict price test). Each
// stage is measured before its reward: how long the hero needs to kill each species and boss
// on each turn with each weapon, and how many of its blows the hero survives, with the
// game's own stat code (HeroDataInGame, MonsterDataInGame).
#include <string>
#include <vector>

#include "game/core/GameEnums.h"
#include "game/core/StaticGameData.h"

struct BalanceOptions {
  int stages = 60;
  int killsPerStage = 10;
  float videoMultiplier = 1.f;  // 1: the plain reward; the end screen's video pays 2 to 5
  int giftEveryStages = 3;      // 0: no gift
};

// Turns measured for each regular monster: from stage 40 a generated stage fights each of its
// template's turns once per pack, up to eight turns in all.
constexpr int kModelTurns = 8;

struct BalanceFight {
  int stage = 0;
  WeaponEnum weapon = WeaponEnum::GLOVES;
  EnemyID enemy = EnemyID::NONE;
  int turn = 0;
  float secondsToKill = 0.f;  // mean hits (crits counted) x seconds per swing
  float hitsToDie = 0.f;      // the hero's hit points over one blow of the monster
  int levels[4] = {1, 1, 1, 1};  // attack, attack speed, critical bonus, hit points
  double goldBefore = 0;         // unspent gold when the stage starts
};

// The species a stage fields, one entry per monster in fighting order (a turn the generator
// repeats counts each time): the hand-made asset for stages 1..20, else the generator with the
// clock's millisecond fixed to `millisecond` (boss stages do not depend on it).
std::vector<EnemyID> StageMonsters(int stage, int millisecond = 0);
// The same per turn (wave): entry t holds the monsters of turn t, whose stats carry the
// turn's bonus.
std::vector<std::vector<EnemyID>> StageWaves(int stage, int millisecond = 0);

// The fights of `fights` that a stage fields: each species at the turn of each wave that
// holds it (a generated stage as laid out from 28 clock starts spread over the second, since
// the clock picks its packs). A boss is kept only on its own stage.
std::vector<BalanceFight> FoughtWhereFielded(const std::vector<BalanceFight>& fights);

// Every fight of stages 1..options.stages. Needs two hero entries and the reward entry.
// Changes GameData::userData.levelCampaginComplete while it runs (monster damage reads it)
// and restores it.
std::vector<BalanceFight> PlayCurve(const StaticGameData& sd, const BalanceOptions& options = {});
