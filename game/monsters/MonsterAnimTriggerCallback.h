#pragma once
// On the model child of a monster: receives the animation events of its clips and forwards
// them to the monster on the root of the hierarchy.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class MonsterBase;

class MonsterAnimTriggerCallback : public engine::Component {
 public:
  engine::Ref<MonsterBase> _monster;
  bool isInit = false;

  void Awake() override;
  void OnEnable() override;

  void OnStartAttack();
  void OnDelayAttack();
  void OnAttack();
  void OnAnimDone();
  // Every effect of the monster whose name starts with fx.
  void OnShowFx(const std::string& fx);
  void OnHideFx(const std::string& fx);
  void OnPlaySound(const std::string& sound);

 private:
  MonsterBase* Monster();
};
