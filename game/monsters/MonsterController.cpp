/*
 * Places the monsters of a stage turn, finds the nearest living one and clears shots from the
 * field. SpawnMonster settles a point and a formation offset for each entry, then reuses a dead,
 * inactive monster of the same id or builds one from a cached template, and in both cases hands it
 * fresh data through StartMonster. The monsters list holds what has been built, and both the reuse
 * and the nearest search read it.
 */
#include "game/monsters/MonsterController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/io/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/battle/ArenaMap.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "engine/scene/Engine.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterBulletFollow.h"
#include "game/monsters/MonsterLighting.h"
#include "game/monsters/MonsterDataInGame.h"

namespace {
constexpr int kRelocationPoints = 9;  // packs are moved to one of the points 1..9
}

void MonsterController::ReadFields(const engine::Fields& f) {
  _gameController = f.Component<GamePlayController>("gameController");
  posTeams = f.Points("posTeams");
}

GamePlayController* MonsterController::Controller() const {
  // The prefab's own reference wins over the global instance; with neither, the call throws, so
  // callers need no null check.
  if (auto* c = _gameController.get()) return c;
  if (auto* c = GamePlayController::Instance()) return c;
  throw std::runtime_error("MonsterController: no battle controller");
}

std::shared_ptr<const engine::Json> MonsterController::Template(EnemyID id) {
  auto it = monsterPrefabs.find(id);
  if (it != monsterPrefabs.end()) return it->second;
  std::string path = std::string(PATH_MONSTER_PREFAB) + std::to_string(ToInt(id));
  std::shared_ptr<const engine::Json> json;
  if (engine::Prefab::Exists(path)) json = engine::Prefab::Load(path);
  // A missing prefab is stored as null too, so its path is checked only once.
  monsterPrefabs[id] = json;
  return json;
}

void MonsterController::SpawnMonster(StageTurn& turn, int turnIndex) {
  GamePlayController* controller = Controller();
  std::map<int, int> placed;  // point -> formation index of the last monster placed there
  for (StageMonster& m : turn.monsters) {
    glm::vec3 spot = controller->GetPositionSpawn(m.posSpawn - 1);
    glm::vec3 reference = controller->HeroPosition().value_or(controller->GetPositionSpawn(ArenaMap::kHeroSpawnIndex));
    // A point within one dvkc of the hero is given up. The call rewrites posSpawn in the turn
    // itself, for this entry and all others on that point, which is why the position is read again
    // below.
    if (glm::distance(spot, reference) <= controller->dvkc) ReplateOtherPosSpwan(m.posSpawn, turn.monsters);

    // Counts the monsters on one point: the first gets k = 0, the second 1. With three offsets in
    // posTeams the fourth has k = 3 and falls back to offset 0.
    auto [slot, fresh] = placed.try_emplace(m.posSpawn, 0);
    if (!fresh) slot->second += 1;
    int k = slot->second;
    glm::vec3 offset(0.f);
    if (k < static_cast<int>(posTeams.size())) {
      offset = posTeams[k];
    } else if (!posTeams.empty()) {
      offset = posTeams[0];
    }
    glm::vec3 target = controller->GetPositionSpawn(m.posSpawn - 1) + offset;

    MonsterBase* monster = nullptr;
    for (auto& ref : monsters) {
      MonsterBase* candidate = ref.get();
      // Both tests are needed: a monster that is no longer live but still active in the scene is
      // left alone.
      if (candidate && candidate->_data.enemyData.id == m.id && !candidate->isLive &&
          !candidate->gameObject()->activeSelf()) {
        monster = candidate;
        break;
      }
    }
    if (monster) {
      monster->transform()->SetPosition(target);
    } else if (auto tpl = Template(m.id)) {
      std::string where = std::string(PATH_MONSTER_PREFAB) + std::to_string(ToInt(m.id));
      glm::quat none(1.f, 0.f, 0.f, 0.f);
      engine::GameObject* go = engine::Prefab::InstantiateJson(*tpl, nullptr, where, &target, &none);
      monster = go->GetComponent<MonsterBase>();
      if (!monster) {
        engine::GameObject::Destroy(go);
        throw std::runtime_error(where + ": the template has no MonsterBase on its root");
      }
      monsters.emplace_back(monster);
    }

    MonsterDataInGame data(GameData::staticData().GetDataEnemy(m.id), controller->idStageLoad, turnIndex,
                           controller->dvkc);
    // Stops at the first entry without a template; monsters placed earlier in this turn stay.
    if (!monster)
      throw std::runtime_error(std::string("no monster template \"") + PATH_MONSTER_PREFAB + std::to_string(ToInt(m.id)) +
                               "\"; the rest of turn " + std::to_string(turnIndex) + " is not spawned");
    monster->StartMonster(controller->context, data);
  }
}

// Moves a whole pack to one random free point. posOld is passed by value because the caller hands
// over the posSpawn of an entry in this same list, which the last loop overwrites. If all nine
// points are taken, nothing changes.
void MonsterController::ReplateOtherPosSpwan(int posOld, std::vector<StageMonster>& list) {
  std::vector<int> free;
  for (int p = 1; p <= kRelocationPoints; ++p) {
    bool used = std::any_of(list.begin(), list.end(), [p](const StageMonster& m) { return m.posSpawn == p; });
    if (!used) free.push_back(p);
  }
  if (free.empty()) return;
  int picked = free[engine::Random::Range(0, static_cast<int>(free.size()))];
  for (auto& m : list)
    if (m.posSpawn == posOld) m.posSpawn = picked;
}

MonsterBase* MonsterController::FindNearestMonster(glm::vec3 pos) {
  MonsterBase* best = nullptr;
  float bestDistance = 1e9f;
  for (auto& ref : monsters) {
    MonsterBase* m = ref.get();
    if (!m || !m->isLive) continue;
    float d = glm::distance(m->transform()->position(), pos);
    if (d < bestDistance) {
      bestDistance = d;
      best = m;
    }
  }
  // The search also drives the battle on: with no living monster it asks for the next spawn. It
  // still returns null for this call, even if monsters appear at once.
  if (!best) Controller()->SpwanMonsterNext();
  return best;
}

void MonsterController::RecallProjectiles() {
  auto& eng = engine::Engine::Instance();
  auto recall = [](auto shots) {
    // Switched off and not destroyed, so the pools can hand the copies out again.
    for (auto* shot : shots) shot->gameObject()->SetActive(false);
  };
  recall(eng.FindObjectsOfType<MonsterBullet>());
  recall(eng.FindObjectsOfType<MonsterBulletFollow>());
  recall(eng.FindObjectsOfType<MonsterLighting>());
}
