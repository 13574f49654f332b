#pragma once
// The weapon choice before a battle: free the first time, a rewarded video per weapon
// afterwards; "no thanks" starts with a random weapon.
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/ui/BaseUI.h"

class UIBattlePrepare : public BaseUI {
 public:
  engine::ui::Button *btUsePunch = nullptr, *btUseKatana = nullptr, *btUseHammer = nullptr, *btNothanks = nullptr;
  std::vector<engine::GameObject*> goAds;
  engine::ui::Text* txtLevelCamapagin = nullptr;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // Back closes the choice and brings the lobby back (no battle was started).
  void Back() override;
  void ClickBtUsePunch();
  void ClickBtUseKataNa();
  void ClickBtUseHammer();
  void ClickBtNoThanks();
  void SetPlayWith(int typeWeapon);
  void PlayGame();

 private:
  void ClickWeapon(int weapon, const char* placement);
};
