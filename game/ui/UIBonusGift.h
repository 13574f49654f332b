#pragma once
// The popup that shows the timed gift's gold (credited by the home screen, not here).
#include "engine/ui/Selectable.h"
#include "game/ui/BaseUI.h"

class UIBonusGift : public BaseUI {
 public:
  engine::ui::Button* btClaim = nullptr;
  engine::ui::Text* txtQuantityGold = nullptr;
  float goldUpdate = 0.f;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void ClickBtClaim();
  void Close() override;
};
