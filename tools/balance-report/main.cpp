// balance-report: the difficulty and economy curve of a data set, one line per stage.
//   balance-report [--data-dir DIR] [--stages 60] [--video 1] [--gift-every 3] [--kills 10] [--all]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/io/Resources.h"
#include "game/core/DataValidator.h"
#include "tools/balance-report/BalanceModel.h"
#include "tools/balance-report/ModelJson.h"

int main(int argc, char** argv) {
  CLI::App app{"Difficulty and economy curve of the game's data, stage by stage"};
  std::string dataDir = TS_SOURCE_DIR "/data";
  BalanceOptions o;
  bool all = false;
  std::string json;
  app.add_option("--data-dir", dataDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
  app.add_option("--stages", o.stages, "Stages to play")->check(CLI::Range(1, 1000));
  app.add_option("--video", o.videoMultiplier, "Multiplier of every stage reward (a video pays 2 to 5)")
      ->check(CLI::Range(0.f, 10.f));
  app.add_option("--gift-every", o.giftEveryStages, "Stages per timed gift, 0 for none")->check(CLI::Range(0, 1000));
  app.add_option("--kills", o.killsPerStage, "Monsters killed per stage")->check(CLI::Range(0, 1000));
  app.add_flag("--all", all, "One line per fight instead of per stage");
  app.add_option("--json", json, "Write the curve per stage as JSON to this file (the sweep report's model line)");
  // CLI11_PARSE returns from main itself on --help or a rejected option, so nothing below runs
  // with a value outside the ranges given above.
  CLI11_PARSE(app, argc, argv);

  engine::Resources::SetRoots({dataDir});
  // Data that fails validation ends the run here with exit code 1, before any fight is played.
  if (auto problems = DataValidator::ValidateStaticData(); !problems.empty()) {
    std::fprintf(stderr, "the data has problems:\n%s", DataValidator::Describe(problems).c_str());
    return 1;
  }
  StaticGameData sd;
  sd.LoadDataStatic();
  const auto fights = PlayCurve(sd, o);
  // The JSON writer gets the unfiltered fights and replaces both tables: with --json set, --all
  // has no effect.
  if (!json.empty()) return WriteModelJson(sd, o, fights, json) ? 0 : 1;

  if (all) {
    std::printf("stage,weapon,enemy,turn,seconds_to_kill,hits_to_die,lv_atk,lv_speed,lv_crit,lv_hp\n");
    for (const auto& f : fights)
      std::printf("%d,%s,%s,%d,%.2f,%.2f,%d,%d,%d,%d\n", f.stage, ToString(f.weapon), ToString(f.enemy), f.turn,
                  f.secondsToKill, f.hitsToDie, f.levels[0], f.levels[1], f.levels[2], f.levels[3]);
    return 0;
  }
  struct Stage {
    // Minima start far above a real fight and maxima at zero, so the first fight replaces both:
    // kills of 2.5 and 4.0 seconds leave killMin 2.5 and killMax 4.0. A bossMax still at zero
    // later means that the stage had no boss fight.
    float killMin = 1e9f, killMax = 0.f, dieMin = 1e9f, bossMin = 1e9f, bossMax = 0.f, bossDie = 1e9f;
    const BalanceFight* first = nullptr;
  };
  std::map<int, Stage> stages;
  // Kept in a named vector because each Stage::first points into it; it must outlive the map and
  // must not grow or be reassigned before the rows are printed.
  const std::vector<BalanceFight> fought = FoughtWhereFielded(fights);
  for (const auto& f : fought) {
    Stage& s = stages[f.stage];
    if (!s.first) s.first = &f;
    if (IsBoss(f.enemy)) {
      s.bossMin = std::min(s.bossMin, f.secondsToKill);
      s.bossMax = std::max(s.bossMax, f.secondsToKill);
      s.bossDie = std::min(s.bossDie, f.hitsToDie);
    } else {
      s.killMin = std::min(s.killMin, f.secondsToKill);
      s.killMax = std::max(s.killMax, f.secondsToKill);
      s.dieMin = std::min(s.dieMin, f.hitsToDie);
    }
  }
  std::printf("stage  reward  gold-in  levels atk/spd/crit/hp  monster kill s  blows to fall  boss kill s  boss blows\n");
  for (const auto& [n, s] : stages) {
    // Entries are created only in the loop above, which sets first at once, so it is never null
    // here. Levels and gold come from that one fight and stand for the whole row.
    const BalanceFight& f = *s.first;
    // A stage fields regular monsters or its boss: the other columns stay empty.
    const bool boss = s.bossMax > 0.f;
    std::printf("%5d %7.0f %8.0f  %4d/%3d/%3d/%3d        ", n, sd.GetQuantityRewardLevelCampagin(n), f.goldBefore,
                f.levels[0], f.levels[1], f.levels[2], f.levels[3]);
    if (boss) std::printf("%-13s    %6s       %5.1f - %-5.1f  %6.1f\n", "", "", s.bossMin, s.bossMax, s.bossDie);
    else std::printf("%5.1f - %-5.1f    %6.1f\n", s.killMin, s.killMax, s.dieMin);
  }
  return 0;
}
