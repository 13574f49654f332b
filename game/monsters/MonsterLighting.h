#pragma once
// A delayed lightning strike: a ground marker for timeWaiting seconds, then the bolt and its
// damage volume for timeHide seconds, then the object switches itself off.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BoxTriggerMonsterAttack;

class MonsterLighting : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goEffectLighting;
  engine::Ref<engine::GameObject> goBoxLighting;
  engine::Ref<engine::GameObject> goArea;
  float timeWaiting = 1.f;
  float timeHide = 0.5f;
  engine::Ref<BoxTriggerMonsterAttack> triggerAttack;

  // Prefab fields: "goEffectLighting", "goBoxLighting", "goArea" (object paths),
  // "timeWaiting", "timeHide", "triggerAttack" (object path; default: the volume on
  // goBoxLighting).
  void ReadFields(const engine::Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void ConfigSize(float size);
};
