#pragma once
// Common base of the animated units (the hero, the enemy units): the animator, the clip sets
// per weapon with their durations, the trigger names and the character mover.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class BaseUnit : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  bool isInit = false;
  engine::Ref<engine::CharacterController> charactor;
  std::vector<engine::ClipPtr> listAnim;       // gloves, and the default
  std::vector<engine::ClipPtr> listAnimSword;  // katana
  std::vector<engine::ClipPtr> listHammer;     // hammer
  std::vector<engine::OverridePtr> listAnimator;  // one per WeaponEnum value
  std::vector<std::string> listAnimTrigger;       // by IndexAnimHero
  std::vector<float> listTimeAnim;                // clip durations by IndexAnimHero
  engine::Ref<engine::GameObject> objFxHit;
  bool isDie = false;
  std::string nameAnimCurrent;

  virtual void Init() {}
  // Remembers the trigger and fires it.
  virtual void PlayerAnimTrigger(const std::string& name);
  virtual void Active() {}
  virtual void Hp(float) {}

  // Prefab fields: "animator" (path of the object with the Animator; default the first
  // Animator below), "charactor" (path; default this object's CharacterController),
  // "listAnim" / "listAnimSword" / "listHammer" (clip resource paths), "listAnimator"
  // (override-set resource paths), "listAnimTrigger" (names), "objFxHit" (path).
  void ReadFields(const engine::Fields& f) override;
};
