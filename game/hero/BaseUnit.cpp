/*
 * Fires animation triggers and fills a unit's references and clip sets from its prefab fields,
 * loading each listed path on the spot. It leaves listTimeAnim alone.
 */
#include "game/hero/BaseUnit.h"

#include "engine/scene/Prefab.h"

// The name is remembered even when there is no animator to fire it.
void BaseUnit::PlayerAnimTrigger(const std::string& name) {
  nameAnimCurrent = name;
  if (animator) animator->SetTrigger(name);
}

void BaseUnit::ReadFields(const engine::Fields& f) {
  engine::GameObject* root = f.root();
  // The fallback searches from the prefab root, whereas the one for charactor looks only on this
  // object.
  animator = f.Has("animator") ? f.Component<engine::Animator>("animator") : root->GetComponentInChildren<engine::Animator>(true);
  charactor = f.Has("charactor") ? f.Component<engine::CharacterController>("charactor")
                                 : gameObject()->GetComponent<engine::CharacterController>();
  auto clips = [&](const char* key) {
    std::vector<engine::ClipPtr> out;
    for (auto& p : f.Strings(key)) out.push_back(engine::AnimationClip::Load(p));
    return out;
  };
  listAnim = clips("listAnim");
  listAnimSword = clips("listAnimSword");
  listHammer = clips("listHammer");
  // This list is appended to, not assigned, so without the clear a second read would turn 3
  // entries into 6.
  listAnimator.clear();
  for (auto& p : f.Strings("listAnimator")) listAnimator.push_back(engine::AnimatorOverrideController::Load(p));
  listAnimTrigger = f.Strings("listAnimTrigger");
  objFxHit = f.Object("objFxHit");
}
