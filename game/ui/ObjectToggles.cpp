/*
 * Three behaviours that act when their object is enabled: one hides it after a delay, one passes
 * its active state on to a list of objects, and one fits a sprite's scale to another transform.
 * The scale is read once per enabling, so later changes go unnoticed.
 */
#include "game/ui/ObjectToggles.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/core/Extensions.h"

void AutoHideObject::ReadFields(const engine::Fields& f) { timeHide = f.Float("timeHide", timeHide); }

void AutoHideObject::OnEnable() {
  engine::Ref<engine::GameObject> go(gameObject());
  Extensions::StartDelayAction(this, timeHide, [go] {
    // The object may be gone when the delay ends, hence the Ref and the test.
    if (go) go->SetActive(false);
  });
}

void ObjectActiveFollow::ReadFields(const engine::Fields& f) {
  for (auto* go : f.Objects("goFollows")) goFollows.emplace_back(go);
  lockEnable = f.Bool("lockEnable", lockEnable);
  lockDisable = f.Bool("lockDisable", lockDisable);
}

void ObjectActiveFollow::OnEnable() {
  if (lockEnable) return;
  for (auto& g : goFollows)
    if (g) g->SetActive(true);
}

void ObjectActiveFollow::OnDisable() {
  if (lockDisable) return;
  for (auto& g : goFollows)
    if (g) g->SetActive(false);
}

void SpriteTiledFollowScale::ReadFields(const engine::Fields& f) {
  if (auto* go = f.Object("tranFollow")) tranFollow = go->transform();
  followX = f.Bool("followX", followX);
  followZ = f.Bool("followZ", followZ);
}

void SpriteTiledFollowScale::OnEnable() {
  if (!tranFollow) return;
  glm::vec3 fs = tranFollow->localScale;
  glm::vec3& own = transform()->localScale;
  tiledSize = glm::vec2(1.f);
  // A followed scale of (4, 1, 2) gives own scale 0.25 by 0.5 and tiled size 4 by 2; z maps to the
  // sprite's y. A zero axis is skipped to avoid dividing by it.
  if (followX && fs.x != 0.f) {
    own.x = 1.f / fs.x;
    tiledSize.x = fs.x;
  }
  if (followZ && fs.z != 0.f) {
    own.y = 1.f / fs.z;
    tiledSize.y = fs.z;
  }
}
