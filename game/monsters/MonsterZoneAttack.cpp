/*
 * Runs a linear colour ramp over a set of renderers each time the zone is enabled. The set is
 * filled from authored paths or, without that field, by the search in Awake.
 */
#include "game/monsters/MonsterZoneAttack.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"

void MonsterZoneAttack::ReadFields(const engine::Fields& f) {
  if (f.Has("renders")) {
    // Set even if no listed object has a renderer, so such a list does not fall back to the
    // search.
    rendersAuthored_ = true;
    for (auto* o : f.Objects("renders"))
      if (auto* r = o->GetComponent<engine::render::MeshRenderer>()) renders.emplace_back(r);
  }
  cFrom = f.Color("cFrom", cFrom);
  cTo = f.Color("cTo", cTo);
  timeAlpha = f.Float("timeAlpha", timeAlpha);
}

void MonsterZoneAttack::Awake() {
  if (rendersAuthored_) return;
  for (auto* r : gameObject()->GetComponentsInChildren<engine::render::MeshRenderer>(true)) renders.emplace_back(r);
}

void MonsterZoneAttack::OnEnable() {
  SetAll(cFrom);
  // Halfway through, the default colours give a green of 0.4 and an alpha of 0.575.
  engine::Tweens::Float(gameObject(), 0.f, 1.f, timeAlpha > 0.f ? timeAlpha : 0.f,
                        [this](float v) { SetAll(cFrom + (cTo - cFrom) * v); })
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { SetAll(cTo); });
}

// Stops a ramp cut short from colouring a hidden zone.
void MonsterZoneAttack::OnDisable() { engine::Tweens::Kill(gameObject()); }

void MonsterZoneAttack::SetAll(const glm::vec4& c) {
  for (auto& r : renders)
    if (r) ChangeAlpha(r.get(), c);
}

void MonsterZoneAttack::ChangeAlpha(engine::render::MeshRenderer* mat, const glm::vec4& newColor) {
  mat->SetColor(newColor);
}
