/*
 * Turns objects a little each frame in proportion to the frame time, so the speed does not depend
 * on the frame rate.
 */
#include "game/ui/Rotators.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"

void AutoRotate::ReadFields(const engine::Fields& f) {
  std::string a = f.String("axis", "Z");
  // The match is exact: any text other than "X" or "Y", even "x", gives Z.
  axis = a == "X" ? RotateAxis::X : a == "Y" ? RotateAxis::Y : RotateAxis::Z;
  speed = f.Float("speed", speed);
  isClockwise = f.Bool("isClockwise", isClockwise);
}

void AutoRotate::Update() {
  float d = speed * engine::Time::deltaTime * (isClockwise ? -1.f : 1.f);
  glm::vec3 e(0.f);
  // The enum values 0, 1 and 2 serve directly as vector indexes.
  e[static_cast<int>(axis)] = d;
  transform()->Rotate(e);
}

// Starts from the placed orientation, so X and Z keep their values while Update advances Y.
void Rotate::Start() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
  angle.y += 100.f * engine::Time::deltaTime;
  transform()->SetEulerAngles(angle);
}
