#pragma once
// Spinners: AutoRotate about one axis at a set speed, Rotate about the vertical axis.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

enum class RotateAxis { X = 0, Y = 1, Z = 2 };

class AutoRotate : public engine::Component {
 public:
  RotateAxis axis = RotateAxis::Z;
  float speed = 100.f;
  bool isClockwise = false;
  float angle = 0.f;
  void ReadFields(const engine::Fields& f) override;
  void Update() override;
};

class Rotate : public engine::Component {
 public:
  glm::vec3 angle{0.f};
  void Start() override;
  void Update() override;
};
