#pragma once
// Keeps the fight in view: renderers standing between the camera and the points it must show
// fade out while they are in the way and come back when they are not. On the camera:
//   { "type": "OcclusionFade", "tag": "Map", "alpha": 0.25, "unitAlpha": 0.45, "speed": 6 }
// Each frame the game names the points to keep visible (the hero, its target) and the units
// that may cover a point (the hero's own body in front of its target). Arena pieces carrying
// `tag` (on their object or a parent) fade to `alpha` when they cover any point; a unit fades
// to `unitAlpha` when it covers a point that is not its own.
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::render {

class Camera;
class MeshRenderer;

class OcclusionFade : public Component {
 public:
  std::string tag = "Map";
  float alpha = 0.25f;
  float unitAlpha = 0.45f;
  float speed = 6.f;  // fade per second (unscaled time: a paused battle stays readable)

  struct Focus {
    glm::vec3 point;
    const GameObject* owner = nullptr;  // its own body never hides it
  };
  void SetFocus(std::vector<Focus> points) { focus_ = std::move(points); }
  void SetUnits(std::vector<Ref<GameObject>> units) { units_ = std::move(units); }

  // Fields: "tag", "alpha", "unitAlpha", "speed".
  void ReadFields(const Fields& f) override;
  void LateUpdate() override;
  void OnDisable() override;

  // True when the segment a-b crosses the renderer's shape (its box; round shapes are taken
  // by the box around them).
  static bool SegmentHits(const MeshRenderer& r, const glm::vec3& a, const glm::vec3& b);

 private:
  float Wanted(const MeshRenderer& r, const Camera& cam) const;
  std::vector<Focus> focus_;
  std::vector<Ref<GameObject>> units_;
};

}  // namespace engine::render
