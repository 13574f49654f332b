#pragma once
// The revive offer after the hero's first fall: a rewarded video revives, anything else
// (the button, the time limit, no video) ends the battle as a loss.
#include "engine/ui/Selectable.h"
#include "game/ui/BaseUI.h"

class UIRevive : public BaseUI {
 public:
  engine::ui::Button *btNo = nullptr, *btRevive = nullptr;
  engine::GameObject* goAds = nullptr;
  float timeAutoOff = 5.f;
  engine::ui::Text* txtCountdown = nullptr;  // the seconds left, when the template has it

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void ClickBtNo();
  void NoRevive();
  void ClickBtRevive();

 private:
  engine::Routine AutoOff();
  bool answered_ = false;
  bool videoPending_ = false;
};
