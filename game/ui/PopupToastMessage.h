#pragma once
// The toast line: a text whose appear-and-fade clip (on a child) restarts with each message;
// the clip's end empties the text through ToastMsgAnimation.
#include <string>

#include "engine/ui/Graphic.h"
#include "game/ui/BaseUI.h"

class PopupToastMessage : public BaseUI {
 public:
  engine::ui::Text* textContent = nullptr;
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Show(const std::string& content);
  void OnAnimationDone();
};

// Relay on the clip's object: the clip's end event reaches the toast on the parent.
class ToastMsgAnimation : public engine::Component {
 public:
  PopupToastMessage* popupToastMsg = nullptr;
  void Awake() override;
  void OnAnimationDone();
};
