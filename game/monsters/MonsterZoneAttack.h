#pragma once
// A telegraph zone: while shown, its colour runs from cFrom to cTo over timeAlpha seconds,
// so the player reads how long is left before the strike.
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::render {
class MeshRenderer;
}

class MonsterZoneAttack : public engine::Component {
 public:
  std::vector<engine::Ref<engine::render::MeshRenderer>> renders;
  glm::vec4 cFrom{1.f, 0.8f, 0.f, 0.35f};
  glm::vec4 cTo{1.f, 0.f, 0.f, 0.8f};
  float timeAlpha = 0.5f;

  // Prefab fields: "renders" (object paths; default: every renderer under the zone),
  // "cFrom", "cTo", "timeAlpha".
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void ChangeAlpha(engine::render::MeshRenderer* mat, const glm::vec4& newColor);

 private:
  void SetAll(const glm::vec4& c);
  bool rendersAuthored_ = false;
};
