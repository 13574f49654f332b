#include "game/ui/BaseUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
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
    engine::Ref<BaseUI> self(this);
    mainView->PlayAnimationClose([self] {
      if (self) self->FinishClose();
    });
    return;
  }
  FinishClose();
}

void BaseUI::FinishClose() {
  gameObject()->SetActive(false);
  if (isLoadFromResources && UIManager::Exists()) UIManager::Instance()->HideUI(this);
}

void BaseUI::Back() {
  if (isBackable) Close();
}

bool BaseUI::IsBackable() const { return gameObject()->activeInHierarchy(); }
