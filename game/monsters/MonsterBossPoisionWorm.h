#pragma once
// Boss: homing spit, a ring of bullets, a 150-degree sweep; then it burrows, shadows the
// hero underground (untouchable) and surfaces next to the hero inside the arena.
#include <string>
#include <vector>

#include "engine/scene/ObjectPool.h"
#include "game/monsters/MonsterBase.h"

class MonsterBossPoisionWorm : public MonsterBase {
 public:
  static inline const std::string getdown = "getdown";
  static inline const std::string getup = "getup";
  float timeGetUp = 3.f;
  float skill2PerAngle = 30.f;
  float ySkill2 = 1.f;
  float upDownPerAngle = 30.f;
  engine::ObjectPool goSkill1Bullets;
  engine::ObjectPool goSkill2Bullets;
  bool isHided = false;

  // + "timeGetUp", "skill2PerAngle", "ySkill2", "upDownPerAngle".
  void ReadFields(const engine::Fields& f) override;
  void Update() override;
  void FixedUpdate() override;
  void LoadSkillArena() override;
  void AttackHero() override;
  bool Attacked(float atk, bool isFinishAttack) override;
  void OnAttack() override;
  void OnAnimDone() override;

  void GetDown();
  void GetUp();
  void CreateSkill1();
  void InitSkill2();
  engine::GameObject* GetBulletSkill2();
  void CreateSkill2();
  // Bullets of one ring: 360 / skill2PerAngle, truncated.
  int RingCount() const;

 private:
  void Sweep();
  void PutZone2Back();
  glm::vec3 zone2Local_{0.f};  // where the sweep's zone sits on the worm
  bool zone2Known_ = false;
};
