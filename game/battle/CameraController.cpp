#include "game/battle/CameraController.h"

#include "engine/render/OcclusionFade.h"

#include <algorithm>

#include "engine/io/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"

void CameraController::ReadFields(const engine::Fields& f) {
  distanceCameraToPlayer = f.Float("distanceCameraToPlayer", distanceCameraToPlayer);
  heightPlayerToCamare = f.Float("heightPlayerToCamare", heightPlayerToCamare);
  speedFollowCamera = f.Float("speedFollowCamera", speedFollowCamera);
  marginLeft = f.Float("marginLeft", marginLeft);
  marginRight = f.Float("marginRight", marginRight);
  marginTop = f.Float("marginTop", marginTop);
  marginBottom = f.Float("marginBottom", marginBottom);
  shakeAmount = f.Float("shakeAmount", shakeAmount);
  decreaseFactor = f.Float("decreaseFactor", decreaseFactor);
  if (f.Has("_camera")) _camera = f.Component<engine::render::Camera>("_camera");
}

void CameraController::Start() {
  instance = this;
  if (!_camera) _camera = gameObject()->GetComponent<engine::render::Camera>();
  SetCameraSize();
  MoveCamera(0.f);
}

void CameraController::SetTargetCamera(engine::Transform* player, engine::Transform* enemy) {
  transPlayer = player;
  transTarget = enemy;
  playerLife_ = player ? player->gameObject()->lifetime() : nullptr;
  targetLife_ = enemy ? enemy->gameObject()->lifetime() : nullptr;
}

bool CameraController::PairSet() const {
  return transPlayer && transTarget && playerLife_ && playerLife_->alive && targetLife_ && targetLife_->alive;
}

void CameraController::AddShake(float amount, float duration) {
  originalPos = transform()->position();
  shakeAmount = amount;
  shakeDuration = duration;
}

void CameraController::AddShake(CameraShakeType type) {
  switch (type) {
    case CameraShakeType::None: return;
    case CameraShakeType::Light: AddShake(0.05f, 0.15f); return;
    case CameraShakeType::Medium: AddShake(0.1f, 0.2f); return;
    case CameraShakeType::Heavy: AddShake(0.3f, 0.3f); return;
    default: AddShake(0.f, 0.f); return;
  }
}

void CameraController::SetCameraSize() {
  float size = _camera ? _camera->orthographicSize : 5.f;
  glm::vec2 screen(engine::Input::screenWidth(), std::max(1, engine::Input::screenHeight()));
  vertExtent = size;
  horzExtent = size * screen.x / screen.y;
}

glm::vec3 CameraController::ClampPosition(glm::vec3 pos) const {
  if (pos.x - horzExtent < marginLeft) pos.x = horzExtent + marginLeft;
  if (pos.x + horzExtent > marginRight) pos.x = marginRight - horzExtent;
  if (pos.y + vertExtent > marginTop) pos.y = marginTop - vertExtent;
  if (pos.y - vertExtent < marginBottom) pos.y = vertExtent + marginBottom;
  return pos;
}

namespace {
// The engine's move-towards rule; a negative step moves away from `to`.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
  glm::vec3 d = to - from;
  float len = glm::length(d);
  if (len == 0.f || (step >= 0.f && len <= step)) return to;
  return from + d / len * step;
}
}  // namespace

void CameraController::MoveCamera(float) {
  if (!PairSet()) return;
  glm::vec3 target = transTarget->position();
  const glm::vec3 player = transPlayer->position();
  engine::Transform* t = transform();
  // A monster standing on the hero (they crowd a fallen one) gives no side to stand on: the
  // camera would sink onto the hero and look straight down. It keeps its own side instead and
  // looks at a point just ahead of the hero.
  glm::vec2 flat(target.x - player.x, target.z - player.z);
  if (glm::length(flat) < 1.f) {
    glm::vec2 back(t->position().x - player.x, t->position().z - player.z);
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec2(0.f, -1.f);
    target = glm::vec3(player.x - back.x, target.y, player.z - back.y);
  }
  glm::vec3 p = MoveTowards(player, target, -distanceCameraToPlayer);
  glm::vec3 goal(p.x, heightPlayerToCamare, p.z);
  glm::vec3 cam = t->position();
  t->SetPosition(cam + (goal - cam) * std::clamp(speedFollowCamera, 0.f, 1.f));
  t->LookAt(target);
}

// The hero and its target stay readable: boxes and pillars in the way, and the hero's own body
// in front of its target, fade while they cover them.
void CameraController::KeepFightInView() {
  auto* fade = GetComponent<engine::render::OcclusionFade>();
  if (!fade) return;
  if (!PairSet()) {
    fade->SetFocus({});
    return;
  }
  engine::GameObject* hero = transPlayer->gameObject();
  engine::GameObject* target = transTarget->gameObject();
  // The target's body low and high: a small monster hides behind the hero's legs, a tall one
  // behind the head.
  fade->SetFocus({{transPlayer->position() + glm::vec3(0.f, 1.f, 0.f), hero},
                  {transTarget->position() + glm::vec3(0.f, 0.4f, 0.f), target},
                  {transTarget->position() + glm::vec3(0.f, 1.f, 0.f), target}});
  fade->SetUnits({engine::Ref<engine::GameObject>(hero)});
}

void CameraController::LateUpdate() {
  MoveCamera(0.f);
  KeepFightInView();
  if (shakeDuration > 0.f) {
    transform()->SetPosition(ClampPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount));
    shakeDuration -= engine::Time::deltaTime * decreaseFactor;
    if (shakeDuration <= 0.f) {
      shakeDuration = 0.f;
      transform()->SetPosition(originalPos);
    }
  }
}
