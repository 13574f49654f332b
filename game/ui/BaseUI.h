#pragma once
// Base of every screen and popup: how a screen closes (its panel's close animation, then
// hidden, then handed back to the screen manager when it was opened by key).
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class AnimationPopupUI;

class BaseUI : public engine::Component {
 public:
  bool isPlaySfxClose = false;
  engine::Ref<AnimationPopupUI> mainView;
  bool isLoadFromResources = false;
  bool isBackable = true;
  bool isPoolingWhenClose = false;
  bool isPlayAnimationClose = true;
  engine::Ref<BaseUI> controller;

  // Fields: "isPlaySfxClose", "mainView" (object path with an AnimationPopupUI; default the
  // child named "mainView" when there is one), "isPlayAnimationClose".
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;

  virtual void Init() {}
  virtual void Init(BaseUI* owner);
  virtual void Close();
  virtual void Back();
  virtual bool IsBackable() const;
  // The screen catches touches again (it is opening); a closing screen lets them through.
  void CatchTouches();
  virtual void CheckNotify() {}
  virtual void RegisterListeners() {}
  virtual void RemoveListeners() {}

 protected:
  // Steps 2 and 3 of the close: hide, then hand back to the manager.
  void FinishClose();

 private:
  // While its close animation plays the screen still shows but lets touches through to what
  // lies under it: the player sees the battle behind the fading weapon choice and swipes.
  void LetTouchesThrough();
  bool touchesThrough_ = false;
  bool blockedBeforeClose_ = true;
};
