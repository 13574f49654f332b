#pragma once
// A stage: an ordered list of turns, each turn a list of monsters with their spawn points.
// Hand-made stages are data assets; stages from 21 on are built by StageRandomConfig.
//
// Turns are held by shared pointer on purpose: a generated stage may list the same turn object
// several times in a row (it is fought that many times), and the spawner moves packs away from
// the hero by editing the turn in place, so every later fight of that turn keeps the new points.
#include <memory>
#include <string>
#include <vector>

#include <climits>

#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"
#include "game/core/GameEnums.h"

// Template of a species' monster: this + the EnemyID value.
inline constexpr const char* kMonsterPrefabPath = "Monsters/Monster";

struct StageMonster {
  EnemyID id{};
  int posSpawn = 0;  // spawn point, numbered from 1 (entry posSpawn - 1 of the arena's points)

  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("id", m.id, engine::Required{});
    v("posSpawn", m.posSpawn, engine::Required{}, engine::WholeRange{1, INT32_MAX});
  }
};

struct StageTurn {
  std::vector<StageMonster> monsters;

  template <class Self, class V>
  static void Fields(Self& t, V& v) {
    v("monsters", t.monsters, engine::Required{});
  }
};

struct StageData {
  std::vector<std::shared_ptr<StageTurn>> turns;

  // The asset form, one list for reading and writing.
  template <class Self, class V>
  static void Fields(Self& s, V& v) {
    v("turns", s.turns, engine::Required{});
  }

  // Reads the asset form {"turns":[{"monsters":[{"id":4,"posSpawn":3},...]},...]}.
  // Bad data raises StageDataError naming the asset and the field.
  static StageData FromJson(const engine::Json& json, const std::string& where);
  // The same form, ids as numbers; a repeated turn is written once per entry.
  engine::Json ToJson() const { return engine::WriteFields(*this); }

  // The hand-made stage asset "ScritpableObject/Stages/Stage<n>". Loaded once per process and
  // shared, like any loaded asset, so edits made by the spawner last for the run.
  static std::shared_ptr<StageData> LoadAsset(int stageNumber);
  static void ClearAssetCache();
};

// Declared records without a user in the game.
struct StageSub {};
struct Stage {
  int id = 0;
  std::vector<StageSub> subs;
};

class StageDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises the problem as StageDataError "<asset>.<member path>: why".
[[noreturn]] void ThrowStageDataProblem(const engine::FieldProblem& p);

// Reads a stage asset's declared fields (a stage, the generator's groups or templates); the
// first bad member raises StageDataError naming the asset and the member.
template <engine::FieldRecord T>
T ReadStageAsset(const engine::Json& json, const std::string& where) {
  T record;
  engine::ReadFields(json, record, where, ThrowStageDataProblem);
  return record;
}
// The JSON of a stage asset that must exist; a missing or malformed file is a StageDataError.
engine::Json RequireStageJson(const std::string& path);

inline constexpr const char* PATH_STAGE_ASSET = "ScritpableObject/Stages/Stage";
inline constexpr const char* PATH_STAGE_ENEMY_GROUP = "ScritpableObject/Stages/StageEnemyGroup";
inline constexpr const char* PATH_STAGE_RANDOM_CONFIG = "ScritpableObject/Stages/StageRandomConfig";

inline int ToInt(EnemyID id) { return static_cast<int>(id); }
