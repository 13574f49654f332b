#pragma once
// The mid-battle power-up offer: one power-up, taken for a rewarded video; the battle stays
// paused until it is answered.
#include <optional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/core/EventID.h"
#include "game/core/PowerUpData.h"
#include "game/ui/BaseUI.h"

class UIChosePowerUp : public BaseUI {
 public:
  std::vector<engine::ui::Button*> listBtPowerup;  // one per PowerUpID, in value order
  engine::ui::Button* btNo = nullptr;
  std::vector<engine::GameObject*> goAds;
  PowerUpData data;

  void Awake() override;
  void Start() override;
  void SetLayout(const PowerUpData& offered);
  void ClickBtPowerUp(int index);
  void UsePowerUp();
  void ClickBtNo();
  // Back declines the offer, as its button does, so the battle resumes.
  void Back() override;
  static std::optional<EventID> EventOf(PowerUpID id);
};
