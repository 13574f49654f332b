#pragma once
// A camera: where the view comes from (its object's transform, looking along +Z with +Y
// up) and how it projects. Prefab fields:
//   { "type": "Camera", "orthographic": true, "orthographicSize": 5, "fieldOfView": 60,
//     "nearClipPlane": -100, "farClipPlane": 200, "background": "#87b5e8", "useSky": true,
//     "depth": 0 }
// An orthographic camera's near plane may be negative so that ground behind a low camera
// is still drawn. The main camera is the enabled one with the lowest depth.
#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine::render {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  void ReadFields(const Fields& f) override;

  bool orthographic = true;
  float orthographicSize = 5.f;  // half the view height, world units
  float fieldOfView = 60.f;      // vertical, degrees (perspective)
  float nearClipPlane = -100.f;
  float farClipPlane = 200.f;
  Color backgroundColor{0.53f, 0.71f, 0.91f, 1.f};
  bool useSky = true;            // draw RenderSettings::skybox behind the scene when set
  int depth = 0;

  static Camera* main();

  // Viewport of the screen, in pixels (Input's screen size unless a renderer says otherwise).
  static glm::vec2 ScreenSize();
  float aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Window pixels, origin bottom-left; z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Point at the given screen pixel, z world units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace engine::render
