#pragma once
// The battle camera: keeps behind the hero, on the far side from its target monster, looking
// at the monster; shakes on heavy hits (a shake jitters around where the camera was when it
// began, and the follow resumes from there afterwards).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

enum class CameraShakeType : int32_t { None = 0, Light = 1, Medium = 2, Heavy = 3 };

class CameraController : public engine::Component {
 public:
  static inline engine::Ref<CameraController> instance;

  engine::Transform* transPlayer = nullptr;  // see playerLife_/targetLife_: read as unset once destroyed
  engine::Transform* transTarget = nullptr;
  float distanceCameraToPlayer = 2.f;
  float heightPlayerToCamare = 2.f;  // absolute camera height
  float speedFollowCamera = 0.5f;    // share of the remaining way per frame
  glm::vec3 tempVector3{0.f}, tempVector32{0.f};
  float marginLeft = -1000.f, marginRight = 1000.f, marginTop = 1000.f, marginBottom = -1000.f;
  float horzExtent = 0.f, vertExtent = 0.f;
  float shakeDuration = 0.f;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.f;
  glm::vec3 originalPos{0.f};
  engine::Ref<engine::render::Camera> _camera;

  void SetTargetCamera(engine::Transform* player, engine::Transform* enemy);
  void AddShake(float shakeAmount, float shakeDuration);
  void AddShake(CameraShakeType type);
  void SetCameraSize();
  glm::vec3 ClampPosition(glm::vec3 pos) const;
  void MoveCamera(float timeFollow);

  // Prefab fields: the scalar settings above by name, "_camera" (path; default the Camera on
  // this object).
  void ReadFields(const engine::Fields& f) override;
  void Start() override;
  void LateUpdate() override;
  void KeepFightInView();

 private:
  bool PairSet() const;
  std::shared_ptr<engine::Lifetime> playerLife_, targetLife_;
};
