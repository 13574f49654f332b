/*
 * Turns a stage number into a StageData in one of three ways: a one-boss turn for multiples of
 * ten, the template's exact pack counts below stage 40, and randomly sized, repeated turns from 40
 * on. SetStageTurn places the packs and DrawRange supplies the numbers. The order of draws is part
 * of the result: adding, dropping or swapping one changes what a given starting millisecond
 * produces. The lists of recent packs are static, so stages generated earlier also influence later
 * ones.
 */
#include "game/battle/StageRandomConfig.h"

#include <algorithm>

#include "engine/io/DateTime.h"
#include "engine/io/Random.h"
#include "engine/replay/Session.h"
#include "game/core/ReplayTags.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"

namespace {

// Pack-count thresholds of the first, second and every later turn of stages 40 and above.
constexpr int kThresholdRows[3][3] = {{40, 75, 100}, {30, 75, 100}, {30, 55, 100}};

}  // namespace

int StageRandomConfig::CurrentMillisecond() {
  // The wall clock is outside the game: a replay is given the recorded millisecond.
  return static_cast<int>(engine::replay::Answers::Ask(ReplayTag::kStageClock, [] {
    return static_cast<int64_t>(LiveMillisecond());
  }));
}

int StageRandomConfig::LiveMillisecond() {
  if (millisecondClock) return millisecondClock();
  // A headless run keeps its own clock so that a seeded run repeats exactly.
  if (engine::Application::headless)
    return static_cast<int>(static_cast<long long>(engine::Time::realtimeSinceStartup * 1000.0) % 1000);
  auto since = engine::DateTime::Now().utc.time_since_epoch();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
}

// The step comes before the seeding: a start of 250 seeds the first draw with 1249 and the second
// with 2248.
void StageRandomConfig::NewRandom() {
  mini += 999;
  engine::Random::InitState(mini);
}

int StageRandomConfig::DrawRange(int minInclusive, int maxExclusive) {
  NewRandom();
  return engine::Random::Range(minInclusive, maxExclusive);
}

StageData StageRandomConfig::GetStageData(int stageLevel, const StageEnemyGroup& enemyGroup,
                                          const std::vector<int>& pos) {
  StageData stage;
  mini = CurrentMillisecond();

  if (stageLevel % 10 == 0) {
    int bosses = static_cast<int>(enemyGroup.boss.size());
    if (bosses == 0) throw StageDataError("StageEnemyGroup.boss: the boss list is empty");
    // With four bosses, stage 30 gives 3 % 4 - 1 = 2, the third boss. Stage 40 gives -1, which
    // wraps to the last one, and stage 50 starts over at index 0.
    int index = (stageLevel / 10) % bosses - 1;
    if (index < 0) index = bosses - 1;
    auto turn = std::make_shared<StageTurn>();
    turn->monsters.push_back({enemyGroup.boss[index], 5});
    stage.turns.push_back(std::move(turn));
    return stage;
  }

  int entry = stageLevel % 10 - 1;
  if (entry < 0 || entry >= static_cast<int>(stages.size()))
    throw StageDataError("StageRandomConfig.stages: no template for stages ending in " +
                         std::to_string(stageLevel % 10) + " (nine templates are needed)");
  const StageRandom& tpl = stages[entry];

  if (stageLevel < 40) {
    for (const auto& item : tpl.turns) {
      // A fresh copy per turn makes all points available again, while the four calls below share
      // it so that their packs take different points as long as some remain.
      std::vector<int> positions = pos;
      auto turn = std::make_shared<StageTurn>();
      SetStageTurn("A", item.groupA, enemyGroup.groupA, *turn, positions);
      SetStageTurn("B", item.groupB, enemyGroup.groupB, *turn, positions);
      SetStageTurn("C", item.groupC, enemyGroup.groupC, *turn, positions);
      SetStageTurn("D", item.groupD, enemyGroup.groupD, *turn, positions);
      stage.turns.push_back(std::move(turn));
    }
    return stage;
  }

  // From stage 40 only the template's number of turns counts; each turn draws 2 to 4 packs and
  // is listed once per pack, so the battle fights it that many times in a row.
  for (size_t i = 0; i < tpl.turns.size(); ++i) {
    const int* row = kThresholdRows[std::min<size_t>(i, 2)];
    int r = DrawRange(0, 100);
    // A draw of 35 gives 2 packs in the first turn (35 < 40) but 3 in the second, where the row
    // starts at 30.
    int k = r < row[0] ? 2 : (r < row[1] ? 3 : 4);
    auto turn = std::make_shared<StageTurn>();
    std::vector<int> positions = pos;
    for (int n = 0; n < k; ++n) {
      int coin = DrawRange(0, 2);
      const char* name = k == 2 ? (coin == 0 ? "A" : "B") : k == 3 ? (coin == 0 ? "B" : "C") : (coin == 0 ? "C" : "D");
      SetStageTurn(name, 1, enemyGroup.Group(name), *turn, positions);
      // The same pointer is listed each time, so packs added by later passes also show in the
      // entries already pushed: with k = 3, all three entries hold all three packs.
      stage.turns.push_back(turn);
    }
  }
  return stage;
}

void StageRandomConfig::SetStageTurn(const std::string& groupName, int count, const std::vector<StageGroupItem>& group,
                                     StageTurn& stageTurn, std::vector<int>& positions) {
  if (count < 1) return;
  if (group.empty())
    throw StageDataError("StageEnemyGroup.group" + groupName + ": a turn asks for " + std::to_string(count) +
                         " pack(s) but the group is empty");
  std::vector<int>& recent = lastRandom[groupName];
  // Picks of this call are kept apart from the remembered ones, because the end of the call either
  // appends them or lets them replace the whole list.
  std::vector<int> chosen;
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(group.size()); ++i)
    if (std::find(recent.begin(), recent.end(), i) == recent.end()) candidates.push_back(i);

  for (int c = 0; c < count; ++c) {
    int p;
    if (positions.empty()) {
      p = DrawRange(1, 10);  // more packs than points: any of points 1 to 9, shared if need be
    } else {
      int j = DrawRange(0, static_cast<int>(positions.size()));
      p = positions[j];
      positions.erase(positions.begin() + j);
    }
    int it;
    // With no unremembered pack left, the draw covers the whole group and may repeat a pack, even
    // one from this call.
    if (candidates.empty()) {
      it = DrawRange(0, static_cast<int>(group.size()));
    } else {
      int j = DrawRange(0, static_cast<int>(candidates.size()));
      it = candidates[j];
      candidates.erase(candidates.begin() + j);
    }
    chosen.push_back(it);
    for (EnemyID id : group[it].monsters) stageTurn.monsters.push_back({id, p});
  }

  int& resets = countReset[groupName];
  // The first three calls for a group append their picks. The fourth replaces the list with its
  // own picks and sets the count to 1, so after that every third call replaces it.
  if (resets >= 3) {
    resets = 0;
    recent = chosen;
  } else {
    recent.insert(recent.end(), chosen.begin(), chosen.end());
  }
  resets += 1;
}

StageRandomConfig StageRandomConfig::FromJson(const engine::Json& json, const std::string& where) {
  return ReadStageAsset<StageRandomConfig>(json, where);
}

StageRandomConfig StageRandomConfig::Load() {
  return FromJson(RequireStageJson(PATH_STAGE_RANDOM_CONFIG), PATH_STAGE_RANDOM_CONFIG);
}
