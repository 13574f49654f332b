#pragma once
// The floating damage number: a normal or a critical text at the hit, played by the clip
// "normal" or "crit", hidden 2 seconds later, always facing the camera.
#include <glm/glm.hpp>

#include "engine/render/WorldUI.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIClip.h"

class UITextDamage : public engine::Component {
 public:
  engine::ui::UIClip* anim = nullptr;
  engine::render::WorldText* txtNormal = nullptr;
  engine::render::WorldText* txtCrit = nullptr;

  void Awake() override;
  void LateUpdate() override;
  void ShowDamageNormal(float damage, glm::vec3 pos);
  void ShowDamageCrit(float damage, glm::vec3 pos);
  // The damage as shown: rounded to a whole number.
  static std::string Format(float damage);

 private:
  void Bind();
  void ShowDamage(engine::render::WorldText* txt, engine::render::WorldText* other, float damage, glm::vec3 pos,
                  const char* trigger);
};
