#pragma once
// The layered hit-point bar of the hero and of every monster: one colour per layer of
// hit points, a trailing bar that shows recent damage, and a face-the-camera option.
// Its three parts may be screen images (the hero's bar in the battle layout) or world
// quads (bars over the monsters).
#include <vector>
#include <glm/glm.hpp>

#include "engine/render/WorldUI.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine::render {
class Camera;
}

// A fill-and-colour part drawn either on a canvas or in the world.
struct HPBarPart {
  engine::ui::Image* image = nullptr;
  engine::render::WorldQuad* quad = nullptr;
  static HPBarPart On(engine::GameObject* go);
  explicit operator bool() const { return image || quad; }
  float fill() const;
  void SetFill(float f);
  void SetColor(glm::vec4 c);
  glm::vec4 color() const;
  void SetActive(bool on);
  bool active() const;
};

class UIHPBar : public engine::Component {
 public:
  HPBarPart imgHPBar, imgHPBarEffect, imgHPBarBg;
  std::vector<glm::vec4> colorHPs;
  glm::vec4 colorHPNone{0.15f, 0.15f, 0.18f, 0.9f};
  bool folowCamera = true;
  float hpMax = 100.f;
  bool isEffectReduce = false;

  // Fields: "imgHPBar", "imgHPBarEffect", "imgHPBarBg" (object paths; default children of
  // those names), "colorHPs" (list of colours), "colorHPNone", "folowCamera", "hpMax".
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;

  void Show();
  void Hide();
  void SetHpMax(float max);
  void UpdateHpMax(float max);
  void UpdateHpBar(float curHp);

 private:
  void KeepUnderHud(const engine::render::Camera& cam);
  std::vector<std::string> paths_;
  glm::vec3 authored_{0.f};  // the bar's own place under its unit
  bool placed_ = false;
};
