/*
 * Closes a screen in stages. Close lets touches through and starts the panel's animation, whose
 * callback leads to FinishClose; without a panel or with the animation off it goes there directly.
 * FinishClose restores touches, deactivates the object and hands a screen loaded from resources
 * back to UIManager.
 */
#include "game/ui/BaseUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "game/ui/AnimationPopupUI.h"
#include "game/ui/UIManager.h"

void BaseUI::ReadFields(const engine::Fields& f) {
  isPlaySfxClose = f.Bool("isPlaySfxClose", isPlaySfxClose);
  isPlayAnimationClose = f.Bool("isPlayAnimationClose", isPlayAnimationClose);
  if (f.Has("mainView")) mainView = f.Component<AnimationPopupUI>("mainView");
}

void BaseUI::Awake() {
  if (!mainView) {
    if (auto* t = transform()->FindDeep("mainView")) mainView = t->gameObject()->GetComponent<AnimationPopupUI>();
  }
}

void BaseUI::Init(BaseUI* owner) {
  controller = owner;
  Init();
}

void BaseUI::Close() {
  if (mainView && isPlayAnimationClose) {
    LetTouchesThrough();
    // The screen may be destroyed while the animation plays, so the callback tests a Ref before it
    // calls anything.
    engine::Ref<BaseUI> self(this);
    mainView->PlayAnimationClose([self] {
      if (self) self->FinishClose();
    });
    return;
  }
  FinishClose();
}

void BaseUI::FinishClose() {
  CatchTouches();
  gameObject()->SetActive(false);
  if (isLoadFromResources && UIManager::Exists()) UIManager::Instance()->HideUI(this);
}

void BaseUI::Back() {
  if (isBackable) Close();
}

// Tells whether the screen is showing; the isBackable flag is tested in Back.
bool BaseUI::IsBackable() const { return gameObject()->activeInHierarchy(); }

void BaseUI::LetTouchesThrough() {
  auto* group = GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
  // Saved on the first call only: a second Close during the animation would store the false set
  // below, and CatchTouches would then restore that.
  if (!touchesThrough_) blockedBeforeClose_ = group->blocksRaycasts;
  group->blocksRaycasts = false;
  touchesThrough_ = true;
}

void BaseUI::CatchTouches() {
  if (!touchesThrough_) return;
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->blocksRaycasts = blockedBeforeClose_;
  touchesThrough_ = false;
}
