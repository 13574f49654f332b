#pragma once
// A loading bar: fills its image over a fixed time, then loads the play scene directly.
#include "engine/scene/Component.h"

namespace engine::ui {
class Image;
}

class Root : public engine::Component {
 public:
  float timeLoad = 1.0f;
  engine::ui::Image* imgFill = nullptr;
  float count = 0.f;

  void ReadFields(const engine::Fields& f) override;
  void Start() override;
  void Update() override;
};
