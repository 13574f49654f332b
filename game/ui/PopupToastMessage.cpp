#include "game/ui/PopupToastMessage.h"

#include "engine/scene/GameObject.h"
#include "game/ui/UIBind.h"

void PopupToastMessage::Awake() {
  BaseUI::Awake();
  textContent = uibind::Get<engine::ui::Text>(this, "textContent");
}

void PopupToastMessage::Show(const std::string& content) {
  if (textContent) textContent->text = content;
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
}

void PopupToastMessage::OnAnimationDone() {
  if (textContent) textContent->text.clear();
}

void ToastMsgAnimation::Awake() {
  if (auto* p = transform()->parent()) popupToastMsg = p->gameObject()->GetComponentInParent<PopupToastMessage>();
  BindMessage("OnAnimationDone", [this](const engine::MessageArg&) { OnAnimationDone(); });
}

void ToastMsgAnimation::OnAnimationDone() {
  if (popupToastMsg) popupToastMsg->OnAnimationDone();
}
