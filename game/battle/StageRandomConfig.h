#pragma once
// Builds stages 21 and later from templates per last digit of the stage number and the packs of
// StageEnemyGroup. Every draw re-seeds the engine's generator from a counter (`mini`) that starts
// at the current millisecond and grows by 999 per draw, so one stage follows a fixed chain of
// draws from that starting value. The avoidance memory per group lives for the whole process.
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/battle/StageData.h"
#include "game/battle/StageEnemyGroup.h"

struct StageRandomItem {
  int groupA = 0, groupB = 0, groupC = 0, groupD = 0;  // packs per group (read for stages 21..39)

  template <class Self, class V>
  static void Fields(Self& t, V& v) {
    v("groupA", t.groupA, engine::WholeRange{0, INT32_MAX});
    v("groupB", t.groupB, engine::WholeRange{0, INT32_MAX});
    v("groupC", t.groupC, engine::WholeRange{0, INT32_MAX});
    v("groupD", t.groupD, engine::WholeRange{0, INT32_MAX});
  }
};

struct StageRandom {
  std::vector<StageRandomItem> turns;  // one entry per turn of the generated stage

  template <class Self, class V>
  static void Fields(Self& s, V& v) {
    v("turns", s.turns, engine::Required{});
  }
};

class StageRandomConfig {
 public:
  std::vector<StageRandom> stages;  // entry d - 1 serves every non-boss stage ending in digit d
  int mini = 0;                     // the seed counter

  // Recently drawn pack indices per group, and calls since each list was last replaced.
  static inline std::map<std::string, std::vector<int>> lastRandom{{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}};
  static inline std::map<std::string, int> countReset{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}};

  // Source of the starting counter: the millisecond of the local clock (0..999); in a headless
  // run, of the engine's simulated clock, so seeded runs repeat. Tools and tests replace it to
  // get a chosen chain of draws.
  static inline std::function<int()> millisecondClock;
  static int CurrentMillisecond();
  static int LiveMillisecond();

  StageData GetStageData(int stageLevel, const StageEnemyGroup& enemyGroup, const std::vector<int>& pos);
  void SetStageTurn(const std::string& groupName, int count, const std::vector<StageGroupItem>& group,
                    StageTurn& stageTurn, std::vector<int>& positions);
  void NewRandom();

  // The asset form {"stages":[{"turns":[{"groupA":2,"groupB":1},...]},...],"mini":0};
  // StageDataError naming the asset and the member on bad data.
  template <class Self, class V>
  static void Fields(Self& c, V& v) {
    v("stages", c.stages, engine::Required{});
    v("mini", c.mini);
  }
  static StageRandomConfig FromJson(const engine::Json& json, const std::string& where);
  static StageRandomConfig Load();  // the asset "ScritpableObject/Stages/StageRandomConfig"

 private:
  int DrawRange(int minInclusive, int maxExclusive);
};
