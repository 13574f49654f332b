/*
 * Fills one reusable popup with text, labels and callbacks, and runs the matching callback when a
 * button is clicked. Widgets are looked up once, by whichever of ReadFields or Awake comes first.
 * Show then sets the content, chooses the visible buttons and stores the callbacks before it
 * activates the object. Every click handler ends in Close, which also empties the stored
 * callbacks.
 */
#include "game/ui/PopupNotice.h"

#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

// Bound when the fields are read: the popup starts hidden, so its Awake runs only when first shown.
void PopupNotice::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  Bind();
}

void PopupNotice::Awake() {
  BaseUI::Awake();
  Bind();
}

void PopupNotice::Bind() {
  // Both ReadFields and Awake come here. A found btnYes marks the binding as done, since adding
  // the listeners again would run a handler twice per click.
  if (btnYes) return;
  btClose = uibind::Get<engine::ui::Button>(this, "btClose");
  textTitle = uibind::Get<engine::ui::Text>(this, "textTitle");
  textContent = uibind::Get<engine::ui::Text>(this, "textContent");
  btnYes = uibind::Get<engine::ui::Button>(this, "btnYes");
  btnNo = uibind::Get<engine::ui::Button>(this, "btnNo");
  textYes = uibind::Get<engine::ui::Text>(this, "textYes");
  textNo = uibind::Get<engine::ui::Text>(this, "textNo");
  if (btnYes) btnYes->onClick.AddListener([this] { OnClickBtnYes(); });
  if (btnNo) btnNo->onClick.AddListener([this] { OnClickBtnNo(); });
  if (btClose) btClose->onClick.AddListener([this] { OnClickBtnClose(); });
}

void PopupNotice::Show(const std::string& content, PopupNoticeType popupType, bool backable, const std::string& title,
                       const std::string& labelYes, const std::string& labelNo, std::function<void()> yes,
                       std::function<void()> no, std::function<void()> close) {
  isBackable = backable;
  if (textContent) textContent->text = content;
  if (textTitle) textTitle->text = title;
  if (textNo) textNo->text = labelNo;
  if (textYes) textYes->text = labelYes;
  if (btnYes) btnYes->gameObject()->SetActive(true);
  // The type decides the buttons: Yes shows only the yes button, YesNo adds btnNo, and YesNoClose
  // adds btClose as well.
  if (btnNo) btnNo->gameObject()->SetActive(popupType != PopupNoticeType::Yes);
  if (btClose) btClose->gameObject()->SetActive(popupType == PopupNoticeType::YesNoClose);
  yesCallback = std::move(yes);
  noCallback = std::move(no);
  closeCallback = std::move(close);
  if (btnYes) btnYes->interactable = true;
  gameObject()->SetActive(true);
}

// Each handler takes its callback before closing: Close clears all three at once.
void PopupNotice::OnClickBtnYes() {
  // The copy keeps the function object alive while it runs, even if the member is changed
  // meanwhile. An empty callback just closes the popup.
  auto cb = yesCallback;
  if (cb) cb();
  Close();
}

void PopupNotice::OnClickBtnNo() {
  auto cb = noCallback;
  if (cb) cb();
  Close();
}

void PopupNotice::OnClickBtnClose() {
  auto cb = closeCallback;
  if (cb) cb();
  Close();
}

void PopupNotice::Close() {
  BaseUI::Close();
  yesCallback = nullptr;
  noCallback = nullptr;
  closeCallback = nullptr;
}
