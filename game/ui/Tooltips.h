#pragma once
// A short text shown where the pointer is, kept 10 units inside its area, closed on the
// next release of the pointer.
#include <string>
#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "game/ui/BaseUI.h"

class Tooltips : public BaseUI {
 public:
  engine::ui::RectTransform* rectTransform = nullptr;  // the area to stay inside
  engine::ui::RectTransform* bgText = nullptr;         // the panel that moves
  engine::ui::Text* textContent = nullptr;
  bool isShowDone = false;

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Bind();
  void Update() override;
  // position: window pixels.
  void Show(const std::string& content, glm::vec3 position, engine::ui::TextAnchor textAnchor);
  void ValidateShowPoint();

 private:
  void FitPanelToText();
};
