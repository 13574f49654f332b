#pragma once
// Checks the battle's designer data so that a bad stage is refused at start with its file and
// field, not in the middle of a battle: the hand-made stages 1..20 (at least one turn, known
// species, points the arenas have), the packs and bosses of the generator, its nine templates
// and the groups they draw from, a monster template for every species used, the five arenas
// (spawn points with the hero's at entry 7, one count for all) and the three skies.
#include <vector>

#include "game/core/DataProblem.h"

// Reads from the current resource roots; returns every problem found. Never throws.
std::vector<DataProblem> ValidateStageData();
