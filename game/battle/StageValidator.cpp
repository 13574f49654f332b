/*
 * Checks the arenas, stage assets, monster templates and sky materials, and gathers the problems
 * into one list instead of stopping at the first. One Checker carries the shared state: the arenas
 * yield the point count that hand-made stages are checked against, and the stages and packs yield
 * the set of species whose templates are looked up afterwards. That makes the order of the steps
 * matter. Load failures become list entries too, so one broken asset does not keep the following
 * steps from running.
 */
#include "game/battle/StageValidator.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/io/Resources.h"
#include "game/battle/ArenaMap.h"
#include "game/battle/StageRandomConfig.h"

namespace {

constexpr int kHandMadeStages = 20;
constexpr int kTemplates = 9;
constexpr int kArenas = 5;
constexpr int kSkies = 3;
// Bounds that keep a battle playable: more monsters than this in one turn, or more turns in
// one stage, would stall the frame or never end.
constexpr int kMaxMonstersPerTurn = 40;
constexpr int kMaxTurns = 50;
constexpr int kMaxPacksPerGeneratedTurn = 4;  // stages 40 and above draw 2 to 4 packs a turn

// The behaviours a monster template must carry (one of them): without one the spawner gets
// an object that never fights, and the turn never ends.
constexpr const char* kMonsterBehaviours[] = {
    "MonsterTurtle", "MonsterSkeleton", "MonsterSpecter", "MonsterOrc",
    "MonsterBat", "MonsterLittleDragon", "MonsterDevilEye", "MonsterWarlock",
    "MonsterBossMetalKnight", "MonsterBossHungryDemons", "MonsterBossPoisionWorm", "MonsterBossLightingLizardWarrior",
};

// An id read from an asset is just a number cast to the enum, so it is compared with the list of
// real species.
bool IsKnown(EnemyID id) {
  return std::find(std::begin(kAllEnemyIds), std::end(kAllEnemyIds), id) != std::end(kAllEnemyIds);
}

struct Checker {
  std::vector<DataProblem> problems;
  std::set<int> speciesUsed;
  size_t largestPack_ = 0;

  void Add(const std::string& file, const std::string& field, const std::string& why) {
    problems.push_back({file, field, why});
  }

  // Reports an unknown id and leaves it out of the species set, so Templates does not also report
  // a missing template for it. A known species in the boss list that is not a boss is reported but
  // still recorded, since its template is needed all the same.
  void Species(EnemyID id, const std::string& file, const std::string& field, bool boss) {
    if (!IsKnown(id)) {
      Add(file, field, "unknown enemy id " + std::to_string(ToInt(id)));
      return;
    }
    if (boss && !IsBoss(id)) Add(file, field, "enemy " + std::to_string(ToInt(id)) + " is not a boss");
    speciesUsed.insert(ToInt(id));
  }

  // Arena spawn-point count shared by all arenas, or -1.
  int Arenas() {
    int count = -1;
    for (int n = 1; n <= kArenas; ++n) {
      std::string path = "Map/Map" + std::to_string(n);
      std::optional<engine::Json> json;
      try {
        json = engine::Resources::LoadJson(path);
      } catch (const std::exception& e) {
        Add(path, "", e.what());
        continue;
      }
      if (!json) {
        Add(path, "", "missing arena");
        continue;
      }
      int c = ArenaMap::CountSpawnPoints(*json);
      // A negative count means the arena has no ArenaMap at all; a count that is merely too small
      // gets its own message below.
      if (c < 0) {
        Add(path, "components", "no ArenaMap component");
        continue;
      }
      if (c <= ArenaMap::kHeroSpawnIndex) {
        Add(path, "ArenaMap.posSpawns", "needs at least 8 points (entry 7 is the hero's start), has " + std::to_string(c));
        continue;
      }
      // The first arena that passes the checks above sets the count for the others to match. If
      // none passes, the result stays -1 and HandMade skips its upper limit on points.
      if (count < 0) {
        count = c;
      } else if (c != count) {
        Add(path, "ArenaMap.posSpawns",
            std::to_string(c) + " points where Map/Map1 has " + std::to_string(count) +
                " (generated stages would depend on the arena drawn)");
      }
    }
    return count;
  }

  // Checks each hand-made stage inside its own try block, so an unreadable one is listed and the
  // loop goes on. FromJson stops at the first malformed member, so the checks on turns and
  // monsters run only on a stage that parsed completely.
  void HandMade(int points) {
    for (int n = 1; n <= kHandMadeStages; ++n) {
      std::string path = std::string(PATH_STAGE_ASSET) + std::to_string(n);
      std::optional<engine::Json> json;
      try {
        json = engine::Resources::LoadJson(path);
        if (!json) {
          Add(path, "", "missing stage asset");
          continue;
        }
        StageData stage = StageData::FromJson(*json, path);
        if (stage.turns.empty()) Add(path, "turns", "a stage needs at least one turn");
        if (stage.turns.size() > kMaxTurns)
          Add(path, "turns", std::to_string(stage.turns.size()) + " turns; a stage has at most " +
                                 std::to_string(kMaxTurns));
        for (size_t t = 0; t < stage.turns.size(); ++t) {
          std::string tf = "turns[" + std::to_string(t) + "]";
          if (stage.turns[t]->monsters.empty()) Add(path, tf + ".monsters", "a turn without monsters ends at once");
          // An oversized turn is reported once and its monsters are not checked one by one, so
          // their ids are not recorded from this turn either.
          if (stage.turns[t]->monsters.size() > kMaxMonstersPerTurn) {
            Add(path, tf + ".monsters",
                std::to_string(stage.turns[t]->monsters.size()) + " monsters; a turn has at most " +
                    std::to_string(kMaxMonstersPerTurn));
            continue;
          }
          for (size_t m = 0; m < stage.turns[t]->monsters.size(); ++m) {
            const StageMonster& sm = stage.turns[t]->monsters[m];
            std::string mf = tf + ".monsters[" + std::to_string(m) + "]";
            Species(sm.id, path, mf + ".id", false);
            // Only the upper limit is tested here, because reading the asset already refuses
            // points below 1. With 8 points, 8 passes and 9 is reported.
            if (points > 0 && sm.posSpawn > points)
              Add(path, mf + ".posSpawn",
                  "point " + std::to_string(sm.posSpawn) + " but the arenas have " + std::to_string(points));
          }
        }
      } catch (const std::exception& e) {
        Add(path, "", e.what());
      }
    }
  }

  void Generator() {
    StageEnemyGroup group;
    // Tells a group that failed to load from one that loaded with empty lists, so a load failure
    // is not followed by a row of empty-list messages.
    bool groupOk = false;
    try {
      group = StageEnemyGroup::Load();
      groupOk = true;
    } catch (const std::exception& e) {
      Add(PATH_STAGE_ENEMY_GROUP, "", e.what());
    }
    if (groupOk) {
      if (group.boss.empty()) Add(PATH_STAGE_ENEMY_GROUP, "boss", "every tenth stage needs a boss: the list is empty");
      for (size_t i = 0; i < group.boss.size(); ++i)
        Species(group.boss[i], PATH_STAGE_ENEMY_GROUP, "boss[" + std::to_string(i) + "]", true);
      for (const char* name : {"A", "B", "C", "D"}) {
        const auto& packs = group.Group(name);
        // The largest pack over all four groups is the worst case for the turn sizes worked out
        // from the templates below.
        for (const auto& pack : packs) largestPack_ = std::max(largestPack_, pack.monsters.size());
        std::string field = std::string("group") + name;
        // From stage 40 every group can be drawn, whatever the templates say.
        if (packs.empty()) Add(PATH_STAGE_ENEMY_GROUP, field, "empty group (stages 40 and above draw from every group)");
        for (size_t p = 0; p < packs.size(); ++p) {
          std::string pf = field + "[" + std::to_string(p) + "].monsters";
          if (packs[p].monsters.empty()) Add(PATH_STAGE_ENEMY_GROUP, pf, "a pack needs at least one monster");
          for (size_t m = 0; m < packs[p].monsters.size(); ++m)
            Species(packs[p].monsters[m], PATH_STAGE_ENEMY_GROUP, pf + "[" + std::to_string(m) + "]", false);
        }
      }
    }
    try {
      StageRandomConfig cfg = StageRandomConfig::Load();
      // From stage 40 a turn can hold four packs, and all four may be the largest: packs of 10
      // just fit with 40 monsters, while one of 11 could give 44.
      if (largestPack_ * kMaxPacksPerGeneratedTurn > kMaxMonstersPerTurn)
        Add(PATH_STAGE_ENEMY_GROUP, "monsters",
            "a pack of " + std::to_string(largestPack_) + " monsters makes turns of up to " +
                std::to_string(largestPack_ * kMaxPacksPerGeneratedTurn) + "; a turn has at most " +
                std::to_string(kMaxMonstersPerTurn));
      if (static_cast<int>(cfg.stages.size()) != kTemplates)
        Add(PATH_STAGE_RANDOM_CONFIG, "stages",
            "needs nine templates (one per last digit 1..9), has " + std::to_string(cfg.stages.size()));
      for (size_t s = 0; s < cfg.stages.size(); ++s) {
        std::string sf = "stages[" + std::to_string(s) + "].turns";
        if (cfg.stages[s].turns.empty()) Add(PATH_STAGE_RANDOM_CONFIG, sf, "a template needs at least one turn");
        if (cfg.stages[s].turns.size() > kMaxTurns)
          Add(PATH_STAGE_RANDOM_CONFIG, sf, std::to_string(cfg.stages[s].turns.size()) + " turns; a stage has at most " +
                                                std::to_string(kMaxTurns));
        for (size_t t = 0; t < cfg.stages[s].turns.size(); ++t) {
          const auto& it = cfg.stages[s].turns[t];
          const std::string tf = sf + "[" + std::to_string(t) + "]";
          if (it.groupA < 0 || it.groupB < 0 || it.groupC < 0 || it.groupD < 0)
            Add(PATH_STAGE_RANDOM_CONFIG, tf, "a pack count cannot be negative");
          const long packs = static_cast<long>(it.groupA) + it.groupB + it.groupC + it.groupD;
          if (packs == 0) Add(PATH_STAGE_RANDOM_CONFIG, tf, "draws no pack: stages 21..39 would get an empty turn");
          // Assumes that each pack is as large as the largest one: with packs of up to 4 monsters,
          // 10 packs pass at 40 and 11 are reported at 44. If no pack sizes are known, each pack
          // counts as one monster, so the number of packs is still limited.
          if (packs * static_cast<long>(std::max<size_t>(largestPack_, 1)) > kMaxMonstersPerTurn)
            Add(PATH_STAGE_RANDOM_CONFIG, tf,
                std::to_string(packs) + " packs of up to " + std::to_string(largestPack_) +
                    " monsters; a turn has at most " + std::to_string(kMaxMonstersPerTurn));
        }
      }
    } catch (const std::exception& e) {
      Add(PATH_STAGE_RANDOM_CONFIG, "", e.what());
    }
  }

  void Templates() {
    // The set holds each species once, so a template is checked and reported a single time however
    // many stages use it.
    for (int id : speciesUsed) {
      std::string path = std::string(kMonsterPrefabPath) + std::to_string(id);
      std::optional<engine::Json> json;
      try {
        json = engine::Resources::LoadJson(path);
      } catch (const std::exception& e) {
        Add(path, "", std::string("not a readable template: ") + e.what());
        continue;
      }
      if (!json) {
        Add(path, "", "missing monster template for a species the stages use");
        continue;
      }
      // The tests run from left to right, so the member is looked up only when the template is an
      // object that has it; otherwise the pointer stays null.
      const engine::Json* comps = json->is_object() && json->contains("components") ? &(*json)["components"] : nullptr;
      if (!comps || !comps->is_array() || comps->empty()) {
        Add(path, "components", "a monster template needs its components (the monster behaviour among them)");
        continue;
      }
      // One matching component is enough. Entries that are not objects or have no text type are
      // passed over, so they neither count as a behaviour nor stop the check.
      bool fights = false;
      for (const auto& c : *comps)
        if (c.is_object() && c.contains("type") && c["type"].is_string())
          for (const char* b : kMonsterBehaviours) fights = fights || c["type"].get<std::string>() == b;
      if (!fights) Add(path, "components", "no monster behaviour component: the monster would never fight or die");
    }
  }

  void Skies() {
    for (int n = 1; n <= kSkies; ++n) {
      std::string path = "Sky/Sky" + std::to_string(n);
      // Only the presence of the file is tested; its content is not read.
      if (!engine::Resources::FindFile(path)) Add(path, "", "missing sky material");
    }
  }
};

}  // namespace

std::vector<DataProblem> ValidateStageData() {
  Checker c;
  // The arenas come first because HandMade needs their point count, and Templates must follow
  // HandMade and Generator, which fill the species set it walks.
  int points = c.Arenas();
  c.HandMade(points);
  c.Generator();
  c.Templates();
  c.Skies();
  return c.problems;
}
