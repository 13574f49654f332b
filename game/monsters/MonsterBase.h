#pragma once
// One enemy on the arena, from spawn to death: looks for the hero, walks to it, plays a
// telegraphed attack when in reach, takes hits, pays gold and announces its death. Species
// and bosses derive from it and override a few of the virtual steps. Monster objects are
// reused by the spawner, so StartMonster and Reset restore everything a previous life
// changed.
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleTarget.h"
#include "game/monsters/MonsterDataInGame.h"
#include "game/monsters/MonsterType.h"

namespace engine {
class Animator;
class CapsuleCollider;
class CharacterController;
class GameObject;
}  // namespace engine
class Hero;
class UIHPBar;
class BoxTriggerMonsterAttack;
class MonsterZoneAttack;

class MonsterBase : public BattleTarget {
 public:
  // Animation names: the animator's trigger names and the values of curState.
  static inline const std::string monster_idle = "idle";
  static inline const std::string monster_move = "move";
  static inline const std::string monster_attack1 = "attack1";
  static inline const std::string monster_attack2 = "attack2";
  static inline const std::string monster_attack3 = "attack3";
  static inline const std::string monster_die = "die";

  // Authored.
  engine::Ref<engine::CharacterController> _charactor;
  engine::Ref<engine::CapsuleCollider> _collider;
  engine::Ref<engine::Animator> _anim;
  MonsterType monterType = MonsterType::Meelee;
  engine::Ref<engine::GameObject> goMonster;
  std::vector<engine::Ref<engine::GameObject>> goZoneAttacks;
  std::vector<engine::Ref<engine::GameObject>> goBoxAttacks;
  std::vector<engine::Ref<BoxTriggerMonsterAttack>> triggerAttacks;
  std::vector<engine::Ref<engine::GameObject>> goFxs;
  engine::Ref<UIHPBar> uiHPBar;
  float timeShowStateDie = 0.5f;

  // Run time.
  BattleContext battle;  // the battle that started this life (inert parts before that)
  std::string curState;
  engine::Ref<Hero> heroTarget;
  int battleId = 0;
  float hp = 1000.f;
  MonsterDataInGame _data;
  glm::vec3 direction{0.f, 0.f, 1.f};
  int skillIndex = 0;
  bool isLive = false;
  bool isLockDirection = false;
  bool isLockAttack = false;
  bool isHiding = false;
  glm::vec3 center{0.f};

  // Prefab fields: "charactor", "collider", "anim" (object paths; default: the root's own
  // mover and capsule, the model child's animator), "monterType" (1..3 or "Meelee" /
  // "Range" / "Boss"), "goMonster", "goZoneAttacks", "goBoxAttacks", "triggerAttacks",
  // "goFxs" (object paths), "uiHPBar" (object path), "timeShowStateDie".
  void ReadFields(const engine::Fields& f) override;

  void Update() override;
  void FixedUpdate() override;
  virtual void StartMonster(const BattleContext& battle, const MonsterDataInGame& data);
  virtual void LoadSkillArena();
  virtual void Hunt();
  virtual void AttackHero();
  virtual void MoveToHero();
  // False when the hit did not land (a hiding boss); the hero then shows no damage.
  bool IsLive() const override { return isLive; }
  int BattleId() const override { return battleId; }
  bool Attacked(float atk, bool isFinishAttack) override;
  virtual void OnStartAttack();
  virtual void OnDelayAttack();
  virtual void OnAttack();
  virtual void OnAnimDone();

  void LoadMonterZone(MonsterZoneAttack* monsterZone, float timeDelay);
  void PlayAnim(const std::string& anim);
  void ShowTarget() override;
  void HideTarget() override;
  void Reset();
  float GetRadiusMonster() const override;
  void BonusGoldWhenEnemyDead();

  // Helpers shared by species and bosses.
  void SetAnimSpeed(float speed);
  void SetZoneActive(int index, bool on);
  void HideAllZones();
  engine::GameObject* Zone(int index) const;
  engine::GameObject* Box(int index) const;
  const glm::vec3& SkillRange(int index) const;
  glm::vec3 HeroPosition() const;
  // Turns to face the hero on the ground plane.
  void LookAtHero();
  // Moves the mover by a displacement and keeps the monster upright on the ground plane.
  // With detour, a walk pressed head-on against arena geometry turns aside to go round it.
  void MoveOnGround(const glm::vec3& displacement, bool detour = false);
  // Every monster's damage is the spawn's attack.
  float atk() const { return _data.atk; }

 private:
  float detourSide_ = 1.f;  // the side a blocked walk last went round on
};
