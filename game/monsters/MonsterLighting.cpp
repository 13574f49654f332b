/*
 * Plays a strike as a timeline that begins on enable and ends with the object disabling itself.
 * Both delays belong to the game object, so OnDisable can cancel whichever is pending.
 */
#include "game/monsters/MonsterLighting.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"

void MonsterLighting::ReadFields(const engine::Fields& f) {
  goEffectLighting = f.Object("goEffectLighting");
  goBoxLighting = f.Object("goBoxLighting");
  goArea = f.Object("goArea");
  timeWaiting = f.Float("timeWaiting", timeWaiting);
  timeHide = f.Float("timeHide", timeHide);
  // An authored path wins; the fallback needs goBoxLighting, which is why that is read first.
  if (f.Has("triggerAttack"))
    triggerAttack = f.Component<BoxTriggerMonsterAttack>("triggerAttack");
  else if (goBoxLighting)
    triggerAttack = goBoxLighting->GetComponent<BoxTriggerMonsterAttack>();
}

void MonsterLighting::OnEnable() {
  if (goBoxLighting) goBoxLighting->SetActive(false);
  if (goEffectLighting) goEffectLighting->SetActive(false);
  if (goArea) goArea->SetActive(true);
  // With the default times the bolt appears after 1 second and the object goes off at 1.5, because
  // the second delay starts inside the first.
  engine::Tweens::DelayedCall(gameObject(), timeWaiting, [this] {
    if (goEffectLighting) goEffectLighting->SetActive(true);
    if (goBoxLighting) goBoxLighting->SetActive(true);
    if (goArea) goArea->SetActive(false);
    engine::Tweens::DelayedCall(gameObject(), timeHide, [this] { gameObject()->SetActive(false); });
  });
}

void MonsterLighting::OnDisable() {
  if (goEffectLighting) goEffectLighting->SetActive(false);
  if (goBoxLighting) goBoxLighting->SetActive(false);
  // A pooled strike reused later starts its own timeline afresh.
  engine::Tweens::Kill(gameObject());
}

// The damage volume keeps its authored height; the marker's height is set to 1.
void MonsterLighting::ConfigSize(float size) {
  if (goBoxLighting) {
    auto* t = goBoxLighting->transform();
    t->localScale = glm::vec3(size, t->localScale.y, size);
  }
  if (goArea) goArea->transform()->localScale = glm::vec3(size, 1.f, size);
}
