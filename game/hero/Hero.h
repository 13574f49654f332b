#pragma once
// The player's unit in a battle: the animated model with its weapon and skin, its target
// monster, hit points, death, one revival with a short immunity, and the power-up effects.
// It owns the state machine (HeroStateController) and the live stat block.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "game/battle/BattleContext.h"
#include "game/hero/BaseUnit.h"
#include "game/hero/HeroDataInGame.h"
#include "game/hero/IndexAnimHero.h"
#include "game/hero/PlayerDirection.h"

class HeroStateController;
class HandAction;
class BattleTarget;

class Hero : public BaseUnit {
 public:
  BattleContext battle;  // the battle it fights in (inert parts for a lobby model)
  engine::Ref<engine::GameObject> transGloveL, transGloveR, transSword, transHammer;
  engine::Ref<engine::render::MeshRenderer> skinHero;
  engine::Ref<HeroStateController> heroStateController;
  engine::Ref<engine::GameObject> transRig;  // first child: the model rig
  engine::Ref<HandAction> handAction;        // not used by the hero (the machine keeps its own)
  engine::Ref<BattleTarget> monsterTarget;
  std::shared_ptr<HeroDataInGame> data;
  std::vector<engine::Ref<engine::GameObject>> listObjFxPowerup;  // by PowerUpID
  engine::Ref<engine::GameObject> objImmortal;
  engine::Ref<engine::GameObject> objFxRollLeft, objFxRollRight, objFxRollUp, objFxRollDown, objFxDash;
  engine::Ref<engine::GameObject> objTargetFake;  // read by a boss
  float rangeAttack = 0.f;
  float rangeAttackWithMonter = 0.f;
  float timeImmortalRevive = 3.f;
  bool isDead = false;
  bool isImmortal = false;
  bool isCheckingRevive = false;
  bool isRevived = false;
  bool isFinishAttack = false;

  void Init(const BattleContext& battle, std::shared_ptr<HeroDataInGame> data);
  void Init() override;
  void PlayerAnimTrigger(const std::string& name) override;

  void SetModelWeapon(int id);
  void ReloadRangeAttac();
  void FindMonsterTarget();
  // True while the tutorial shows a hint for the other gesture: this step is swallowed (each
  // hint accepts only the gesture it teaches).
  bool TutorialDrops(PlayerDirection d) const;
  void Attacked(float atkDamage);
  void Revive();
  bool IsDie() const { return isDead; }
  void UpPower(int id);
  void ActiveSkill();

  // Combat.
  void OnAttack();
  bool IsAbleActiveDamage() const;
  void OnAnimDone();
  void playerAnimAttack(int indexAttack);

  // Animation helpers: each sets the playback speed, then fires a trigger.
  void PlayerAnimMove(PlayerDirection direction, float timeMove);
  void PlayerAnimDash(float timeDash);
  void PlayerAnimIdle();
  void PlayerAnimDead();
  void SetSpeedAni(float timeDefault, float timeTarget);

  // Turns to face a point on the ground plane.
  void FacePoint(const glm::vec3& p);

  // Prefab fields (paths from the hero's root unless noted): those of BaseUnit, and
  // "transGloveL", "transGloveR", "transSword", "transHammer", "skinHero",
  // "listObjFxPowerup" (list), "objImmortal", "objFxRollLeft", "objFxRollRight",
  // "objFxRollUp", "objFxRollDown", "objFxDash", "objTargetFake", "timeImmortalRevive".
  void ReadFields(const engine::Fields& f) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  float Clip(IndexAnimHero i) const;
  const std::string& Trigger(IndexAnimHero i) const;
  engine::Routine DieThenOffer();
  engine::Routine ImmortalCountdown();
  uint64_t retryTween_ = 0;
  bool listenersRegistered_ = false;
};
