#pragma once
// A ribbon through points, facing the camera: beams and lightning bolts.
//   { "type": "LineRenderer", "points": [[0,0,0],[0,4,0]], "width": 0.15,
//     "color": "#bfe6ff", "colorEnd": "#ffffff", "worldSpace": false,
//     "lightning": { "segments": 10, "jitter": 0.25, "interval": 0.05 } }
// With "lightning", each span between points is cut into segments whose middle points jump
// sideways by up to `jitter` every `interval` seconds; the glow is drawn additively.
#include <vector>
#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Effects.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine::render {

class LineRenderer : public Component {
 public:
  LineRenderer();
  ~LineRenderer() override;
  void ReadFields(const Fields& f) override;
  void Update() override;

  void SetPositions(const std::vector<glm::vec3>& pts);
  void SetPosition(int index, const glm::vec3& p);
  int positionCount() const { return static_cast<int>(points.size()); }

  std::vector<glm::vec3> points;
  float width = 0.1f;
  Color color = colors::white;
  Color colorEnd = colors::white;
  bool worldSpace = false;
  bool additive = false;
  // Lightning.
  int segments = 0;  // 0: a plain line
  float jitter = 0.f;
  float interval = 0.05f;

  // The polyline to draw, in world space (points with lightning offsets).
  const std::vector<glm::vec3>& DrawPoints();

 private:
  void Rebuild();
  std::vector<glm::vec3> drawn_;
  std::vector<glm::vec2> offsets_;  // per inner segment point, reused
  float timer_ = 0.f;
  EffectRandom rnd_;
};

}  // namespace engine::render
