#pragma once
// A monster as the hero fighting it sees it: alive or not, its running number in the battle,
// the blow it takes, the target marker under it and the radius the hero's reach adds. The
// monsters (MonsterBase) are the targets; the hero needs no more of them.
#include "engine/scene/Component.h"

class BattleTarget : public engine::Component {
 public:
  virtual bool IsLive() const = 0;
  virtual int BattleId() const = 0;
  // False when the blow is refused (already dead, or not hittable now).
  virtual bool Attacked(float atk, bool isFinishAttack) = 0;
  virtual void ShowTarget() = 0;
  virtual void HideTarget() = 0;
  virtual float GetRadiusMonster() const = 0;
};
