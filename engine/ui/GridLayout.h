#pragma once
// Places the shown children of its object in rows of fixed-size cells, left to right and
// top to bottom, centred horizontally (lists whose length changes, like the shop's cells).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine::ui {

class GridLayout : public Component {
 public:
  glm::vec2 cellSize{200.f};
  glm::vec2 spacing{20.f};
  int columns = 3;
  float paddingTop = 0.f;
  // Fields: "cell", "spacing", "columns", "paddingTop".
  void ReadFields(const Fields& f) override;
  void LateUpdate() override;
  void Arrange();
};

}  // namespace engine::ui
