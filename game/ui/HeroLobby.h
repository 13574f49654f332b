#pragma once
// The hero standing on the home screen: the catalogue's model in the equipped skin with the
// equipped gloves, sword or hammer of the weapon the battle controller has chosen, idling in
// that weapon's pose, on the ground in the free band between the stage label and the play
// button, facing the camera. The battle controller hides it when a battle starts
// (`objHeroLobby`); the shop hides it while its own preview is on show.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ui/HeroLook.h"

class HeroLobby : public engine::Component {
 public:
  // Where the feet stand, as a height on the screen (-1 bottom, 1 top) seen by the main camera,
  // when there is no play button to stand above; else this share of the screen above its top.
  float screenHeight = -0.18f;
  float feetAbovePlay = 0.04f;

  // Fields: "screenHeight", "feetAbovePlay".
  void ReadFields(const engine::Fields& f) override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Shows the lobby hero (dressed anew) or hides it; nothing when there is none.
  static void SetShown(bool shown);
  engine::GameObject* model() const { return model_.get(); }

 private:
  void Dress();
  void Place();
  static inline engine::Ref<HeroLobby> instance;
  engine::Ref<engine::GameObject> model_;
  glm::ivec2 placedFor_{0, 0};  // the window size of the last placement
  HeroLook look_;  // points into model_, which lives as long as this component
};
