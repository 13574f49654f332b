/*
 * Turns the simulated fights into a JSON report with one entry per stage and writes it to a file.
 * Fights are grouped by stage, then matched against the line-up from StageWaves to add up killing
 * time per weapon and find the hardest blow the hero faces. Stages without fights are left out, so
 * the entries need not be consecutive. The fights should come from PlayCurve, since the matching
 * relies on how it numbers turns.
 */
#include "tools/balance-report/ModelJson.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "engine/io/Json.h"
#include "game/core/GameEnums.h"

namespace {
// Returns -1 when each track is at its maximum; the same value marks that no price has been taken
// yet.
double CheapestUpgrade(const StaticGameData& sd, const int levels[4]) {
  double best = -1;
  auto consider = [&best](bool atMax, double price) {
    if (!atMax && (best < 0 || price < best)) best = price;
  };
  consider(sd.IsMaxLevelAtk(levels[0]), sd.GetGoldATKToNextLevel(levels[0]));
  consider(sd.IsMaxLevelAtkSpeed(levels[1]), sd.GetGoldATKSpeedToNextLevel(levels[1]));
  consider(sd.IsMaxLevelCritX(levels[2]), sd.GetGoldCritXToNextLevel(levels[2]));
  consider(sd.IsMaxLevelHp(levels[3]), sd.GetGoldHpToNextLevel(levels[3]));
  return best;
}
}  // namespace

bool WriteModelJson(const StaticGameData& sd, const BalanceOptions& o, const std::vector<BalanceFight>& fights,
                    const std::string& path) {
  // Fights by stage, weapon, enemy and turn.
  std::map<int, std::vector<const BalanceFight*>> byStage;
  for (const BalanceFight& f : fights) byStage[f.stage].push_back(&f);
  engine::Json stages = engine::Json::array();
  for (int stage = 1; stage <= o.stages; ++stage) {
    const auto& list = byStage[stage];
    if (list.empty()) continue;
    // One fight can speak for the stage because levels and gold change only between stages.
    const BalanceFight& first = *list.front();
    // The stage as it is fought: each monster of each turn, turn index as the spawner counts.
    const std::vector<std::vector<EnemyID>> waves = StageWaves(stage);
    const std::vector<EnemyID> monsters = StageMonsters(stage);
    engine::Json kill = engine::Json::object();
    // Stays at 1e9 if no monster of the line-up has a matching fight.
    float fewestBlows = 1e9f;
    for (const WeaponData& w : sd.dataWeapon) {
      float seconds = 0.f;
      for (size_t t = 0; t < waves.size(); ++t)
        for (EnemyID id : waves[t]) {
          // Has to match the turns PlayCurve measured: bosses under turn 0, and wave 9 of a long
          // stage under turn 7, the last one modelled.
          const int turn = IsBoss(id) ? 0 : std::min(static_cast<int>(t), kModelTurns - 1);
          const BalanceFight* f = nullptr;
          for (const BalanceFight* c : list)
            if (c->weapon == w.id && c->enemy == id && c->turn == turn) f = c;
          if (!f) continue;
          // Added once per monster, so two of the same species in a wave count twice.
          seconds += f->secondsToKill;
          fewestBlows = std::min(fewestBlows, f->hitsToDie);
        }
      kill[ToString(w.id)] = seconds;
    }
    const bool boss = monsters.size() == 1 && IsBoss(monsters[0]);
    // The mean divides by 4.0 to keep the fraction: levels 3, 2, 2 and 2 give 2.25. The boss entry
    // is null unless the stage holds a single monster and that one is a boss.
    engine::Json s = {{"stage", stage},
                      {"levels", {first.levels[0], first.levels[1], first.levels[2], first.levels[3]}},
                      {"meanLevel", (first.levels[0] + first.levels[1] + first.levels[2] + first.levels[3]) / 4.0},
                      {"goldBefore", first.goldBefore},
                      {"reward", sd.GetQuantityRewardLevelCampagin(stage)},
                      {"cheapestUpgrade", CheapestUpgrade(sd, first.levels)},
                      {"monsters", monsters.size()},
                      {"killSeconds", kill},
                      {"blowsToFall", fewestBlows},
                      {"boss", boss ? engine::Json(ToString(monsters[0])) : engine::Json()}};
    stages.push_back(s);
  }
  engine::Json out = {{"giftEveryStages", o.giftEveryStages}, {"videoMultiplier", o.videoMultiplier},
                      {"killsPerStage", o.killsPerStage}, {"stages", stages}};
  std::ofstream f(path);
  f << out.dump(1) << "\n";
  // The stream stays in its failed state, so this one test also catches a path that could not be
  // opened.
  if (!f) {
    std::fprintf(stderr, "balance-report: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
