#pragma once
// The stat model's curve per stage as JSON, for the sweep report to draw beside what the bot
// measured: the design line's upgrade levels and gold, the stage reward, the next upgrade's
// price, and how long the stage's own monsters take to kill with each weapon.
#include <string>
#include <vector>

#include "tools/balance-report/BalanceModel.h"

// {"stages":[{"stage":1,"levels":[..4],"meanLevel":..,"goldBefore":..,"reward":..,
//   "cheapestUpgrade":..,"killSeconds":{"GLOVES":..,...},"blowsToFall":..,"boss":"BOSS_..."|null}]}
// False (with the reason on stderr) when the file cannot be written.
bool WriteModelJson(const StaticGameData& sd, const BalanceOptions& o, const std::vector<BalanceFight>& fights,
                    const std::string& path);
