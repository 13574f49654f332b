/*
 * Prints one stage as JSON, taking it from the hand-made assets up to stage 20 and from the
 * generator above that. Arguments are checked before any asset is loaded, and exceptions from
 * loading or generating end as a message and exit code 1. Notes and errors go to stderr, so stdout
 * carries only the JSON.
 */
#include "game/battle/StageTool.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/io/Resources.h"
#include "game/battle/ArenaMap.h"
#include "game/battle/StageRandomConfig.h"

namespace {

constexpr int kArenaCount = 5;

// Spawn points the controller would offer the generator. Every arena should declare the same
// number; if they differ the stage depends on the arena drawn, and the first one is used.
int SpawnPointCount() {
  // -1 marks that no arena has been counted yet; zero cannot serve as a count, since an arena
  // without points is refused below.
  int count = -1;
  for (int n = 1; n <= kArenaCount; ++n) {
    std::string path = "Map/Map" + std::to_string(n);
    auto json = engine::Resources::LoadJson(path);
    if (!json) throw StageDataError("missing arena \"" + path + "\"");
    int c = ArenaMap::CountSpawnPoints(*json);
    if (c <= 0) throw StageDataError(path + ": no ArenaMap with spawn points");
    if (count < 0) {
      count = c;
    } else if (c != count) {
      std::fprintf(stderr, "note: %s has %d spawn points, Map/Map1 has %d; using %d\n", path.c_str(), c, count, count);
    }
  }
  return count;
}

}  // namespace

int PrintStage(int stage, std::optional<int> seed) {
  if (stage < 1) {
    std::fprintf(stderr, "--print-stage: stage numbers start at 1 (got %d)\n", stage);
    return 2;
  }
  if (seed && (*seed < 0 || *seed > 999)) {
    std::fprintf(stderr, "--seed: the generator starts from a clock millisecond, 0 to 999 (got %d)\n", *seed);
    return 2;
  }
  try {
    StageData data;
    if (stage <= 20) {
      if (seed) std::fprintf(stderr, "note: stage %d is hand-made; --seed has no effect\n", stage);
      data = *StageData::LoadAsset(stage);
    } else {
      StageEnemyGroup group = StageEnemyGroup::Load();
      StageRandomConfig config = StageRandomConfig::Load();
      std::vector<int> pos;
      // Spawn points are numbered from 1, so 8 points give the list 1 to 8.
      for (int i = 1, n = SpawnPointCount(); i <= n; ++i) pos.push_back(i);
      // The clock is static and shared by the whole process, so the earlier one is put back on
      // both the normal and the exception path.
      auto previousClock = StageRandomConfig::millisecondClock;
      // A seed of 0 makes the counter start at 0, so the first draw is seeded with 999.
      if (seed) StageRandomConfig::millisecondClock = [s = *seed] { return s; };
      try {
        data = config.GetStageData(stage, group, pos);
      } catch (...) {
        StageRandomConfig::millisecondClock = previousClock;
        throw;
      }
      StageRandomConfig::millisecondClock = previousClock;
    }
    std::string out = data.ToJson().dump();
    std::printf("%s\n", out.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stage %d: %s\n", stage, e.what());
    return 1;
  }
}
