#pragma once
// Checks the designer catalogues against the rules the game indexes them by, so that bad
// data is refused at start with its file and field instead of failing in the middle of a
// battle: one asset per enumeration value from 0 (weapons, power-ups, missions, shop items),
// every species and boss present once, at least two hero entries, per-skill arrays as long
// as the kind's skills, positive attack speed and durations, exponents that keep the level-1
// price finite, readable JSON with known members.
#include <string>
#include <vector>

#include "game/core/DataProblem.h"

namespace DataValidator {

// Reads every catalogue folder from the current resource roots and returns each problem
// found (empty when the data is sound). Never throws on bad data.
std::vector<DataProblem> ValidateStaticData();

// Prefabs whose components lack a part they take from their object's tree (a hit-point bar
// without its bar, trail or background), with the prefab and the part's name. Part of
// ValidateStaticData.
std::vector<DataProblem> ValidatePrefabParts();

// The problems as one message, one line each.
std::string Describe(const std::vector<DataProblem>& problems);

}  // namespace DataValidator
