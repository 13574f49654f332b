#pragma once
// The hero's model dressed for show, without its behaviour, so it never acts as a second hero
// in the battle's scene: the shop's preview and the lobby hero. Weapons hang on the model's
// own attachment points; poses are the animator's weapon idles ("IdleGlove", "IdleSword",
// "IdleHammer").
#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
}

struct HeroLook {
  engine::GameObject* root = nullptr;
  engine::Transform *gloveL = nullptr, *gloveR = nullptr, *sword = nullptr, *hammer = nullptr;
  engine::GameObject* body = nullptr;  // the renderer that wears the skin
  engine::Animator* animator = nullptr;

  // The catalogue's hero model (an empty object, with a warning, when there is none).
  static HeroLook Build(const std::string& name);

  // Shows or hides an attachment point; when shown, its model is replaced by a copy of `model`.
  static void Attach(engine::Transform* point, const std::string& model, bool isOpen);
  void SetSkin(const std::string& material) const;
  // Equipped skin and the equipped item of `weapon`, in that weapon's idle pose.
  void DressEquipped(WeaponEnum weapon) const;
  static const char* PoseOf(WeaponEnum weapon);
};
