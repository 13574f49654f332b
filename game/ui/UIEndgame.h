#pragma once
// The end-of-battle screen: the stage's gold (60 % on a loss), or a multiple of 2 to 5 set
// by the running lucky bar for a rewarded video; paying saves at once and, a second later,
// closing reloads the scene "Game", which returns to the home screen.
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIClip.h"
#include "game/ui/BaseUI.h"

class UIEndgame : public BaseUI {
 public:
  engine::ui::UIClip* animLucky = nullptr;
  engine::ui::Text *txtRewardDefault = nullptr, *txtRewardCurrent = nullptr, *txtWin = nullptr;
  engine::ui::Button *btNo = nullptr, *btWatchVideo = nullptr;
  engine::GameObject* goAds = nullptr;
  std::vector<engine::GameObject*> listObjFxWin;
  float goldDefault = 1000.f;
  float goldBonus = 0.f;
  float rateLose = 0.6f;
  bool isClicked = false;

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void SetGoldBonus(bool isWin, int goldStage);
  void UpdateGoldCurrent(int x);
  void ClickBtNo();
  void ClickBtClaimX();
  void ShowGoldBonus(float gold, bool isBonus = false);
  void Close() override;
  bool paid() const { return paid_; }

 private:
  void ShowAmounts();
  // With the forced interstitial, its close pays once the stage's gold is known.
  void TryCheatPayment();
  bool cheatClosed_ = false, goldSet_ = false, cheatPending_ = false;
  bool paid_ = false;
};

// On the lucky bar: its clip's events X2..X5 set the multiplier shown.
class EventLuckyGold : public engine::Component {
 public:
  UIEndgame* uiEndgame = nullptr;
  void Awake() override;
  void X2() { Set(2); }
  void X3() { Set(3); }
  void X4() { Set(4); }
  void X5() { Set(5); }

 private:
  void Set(int n);
};
