#pragma once
// The missions screen: one row per current mission with its text, progress, reward and a
// claim button once finished; a rewarded video draws a new set.
#include <vector>

#include "engine/ui/Selectable.h"
#include "game/core/MissionData.h"
#include "game/core/UserData.h"
#include "game/ui/BaseUI.h"

class MissionElement : public engine::Component {
 public:
  engine::ui::Button* btClaim = nullptr;
  engine::ui::Text *txtGold = nullptr, *txtStatusProcess = nullptr, *txtTitle = nullptr, *txtProcess = nullptr;
  engine::GameObject* objProcessImg = nullptr;
  engine::ui::Image* imgFill = nullptr;
  MissionData dataStatic;
  DataMissionProcess* data = nullptr;
  float goldReward = 0.f;

  void Awake() override;
  void Start() override;
  void SetLayout(DataMissionProcess& d);
  void RefreshLayout();
  void ClickBtClaim();

 private:
  void Bind();  // rows may be laid out before their own Awake
  bool bound_ = false;
};

class UIMisssion : public BaseUI {
 public:
  engine::ui::Button *btReset = nullptr, *btBack = nullptr;
  std::vector<MissionElement*> listElement;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void SetLayout();
  void ClickBtBack();
  void ClickBtReset();
};
