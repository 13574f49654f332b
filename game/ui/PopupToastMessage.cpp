/*
 * Shows a message by setting the text and switching the object off and on, and empties the text
 * when the clip reports its end. That report arrives at ToastMsgAnimation and is passed up to the
 * toast.
 */
#include "game/ui/PopupToastMessage.h"

#include "engine/scene/GameObject.h"
#include "game/ui/UIBind.h"

// Bound when the fields are read too: the toast starts hidden until the first message.
void PopupToastMessage::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  if (!textContent) textContent = uibind::Get<engine::ui::Text>(this, "textContent");
}

void PopupToastMessage::Awake() {
  BaseUI::Awake();
  if (!textContent) textContent = uibind::Get<engine::ui::Text>(this, "textContent");
}

void PopupToastMessage::Show(const std::string& content) {
  if (textContent) textContent->text = content;
  // Switching off first matters when a toast is already showing: activating an active object would
  // not restart its clip.
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
}

void PopupToastMessage::OnAnimationDone() {
  if (textContent) textContent->text.clear();
}

void ToastMsgAnimation::Awake() {
  // The search starts at the parent, and without a parent the pointer stays null and the relay
  // does nothing.
  if (auto* p = transform()->parent()) popupToastMsg = p->gameObject()->GetComponentInParent<PopupToastMessage>();
  BindMessage("OnAnimationDone", [this](const engine::MessageArg&) { OnAnimationDone(); });
}

void ToastMsgAnimation::OnAnimationDone() {
  if (popupToastMsg) popupToastMsg->OnAnimationDone();
}
