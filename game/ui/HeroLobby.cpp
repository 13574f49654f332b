/*
 * Stands a hero model on the ground just above the play button, facing the camera. Start builds,
 * places and dresses it, and LateUpdate places it again when the window size changes. SetShown
 * reaches the model through the static instance and dresses it again on showing, so it picks up
 * the current weapon.
 */
#include "game/ui/HeroLobby.h"

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/battle/GamePlayController.h"
#include "game/ui/HeroLook.h"
#include "game/ui/HomeManager.h"

void HeroLobby::ReadFields(const engine::Fields& f) {
  screenHeight = f.Float("screenHeight", screenHeight);
  feetAbovePlay = f.Float("feetAbovePlay", feetAbovePlay);
}

void HeroLobby::Start() {
  instance = this;
  look_ = HeroLook::Build("HeroLobbyModel");
  look_.root->transform()->SetParent(transform(), false);
  model_ = look_.root;
  Place();
  Dress();
}

void HeroLobby::LateUpdate() {
  // The play button moves with the window's shape: stand just above it.
  glm::ivec2 screen{engine::Input::screenWidth(), engine::Input::screenHeight()};
  // Place records the size once it has a camera and a model, so until then it is tried again each
  // frame.
  if (screen != placedFor_) Place();
}

void HeroLobby::OnDestroy() {
  // A newer lobby may have taken over instance, and that one must stay.
  if (instance.get() == this) instance.reset();
}

void HeroLobby::Place() {
  auto* cam = engine::render::Camera::main();
  if (!cam || !model_) return;
  engine::Transform* ct = cam->transform();
  placedFor_ = {engine::Input::screenWidth(), engine::Input::screenHeight()};
  float v = screenHeight;
  HomeManager* home = HomeManager::Instance.get();
  if (home && home->btPlay && placedFor_.y > 0) {
    // Canvas units count up from the bottom of the window.
    engine::ui::Rect play = engine::ui::WorldFrameOf(home->btPlay->gameObject()).CanvasRect();
    float top = engine::ui::Canvas::CanvasToScreen(play.max).y / static_cast<float>(placedFor_.y);
    // Turns a 0 to 1 height into -1 to 1: a top of 0.25 gives -0.5, and a feetAbovePlay of 0.02
    // adds 0.04, so v is -0.46.
    v = 2.f * top - 1.f + 2.f * feetAbovePlay;
  }
  // The ground point under that screen height, on the screen's centre line.
  glm::vec3 origin = ct->position();
  if (cam->orthographic) origin += ct->up() * (v * cam->orthographicSize);
  glm::vec3 dir = ct->forward();
  if (!cam->orthographic) dir = glm::normalize(ct->forward() + ct->up() * (v * 0.4f));
  glm::vec3 feet = origin + ct->forward() * 8.f;
  // From a height of 10 with dir.y at -0.5 the ground is 20 units along the ray. A ray that is
  // level or rising has no such point ahead, so the spot 8 units forward stays.
  if (dir.y < -1e-3f) feet = origin + dir * (-origin.y / dir.y);
  feet.y = 0.f;
  model_->transform()->SetPosition(feet);
  glm::vec3 back = -ct->forward();
  // Flattened so the model stays upright. A camera looking straight down leaves no length to
  // normalize, and the facing is then unchanged.
  back.y = 0.f;
  if (glm::length(back) > 1e-3f) model_->transform()->SetForward(glm::normalize(back));
}

void HeroLobby::Dress() {
  if (!model_) return;
  const auto* gp = GamePlayController::Instance();
  look_.DressEquipped(gp ? gp->weaponCurrent : WeaponEnum::GLOVES);
}

void HeroLobby::SetShown(bool shown) {
  HeroLobby* h = instance.get();
  if (!h || !h->model_) return;
  h->model_->SetActive(shown);
  if (shown) h->Dress();
}
