/*
 * Declares a popup whose single instance can serve many questions, because each Show replaces the
 * texts, the buttons and the three callbacks.
 */
#pragma once
// The permanent yes/no notice of the screen manager.
#include <functional>
#include <string>

#include "engine/ui/Selectable.h"
#include "game/ui/BaseUI.h"

// This declaration is enough to pass the type by value: a scoped enum has int as its underlying
// type unless another is given.
enum class PopupNoticeType;

class PopupNotice : public BaseUI {
 public:
  engine::ui::Button* btClose = nullptr;
  engine::ui::Text* textTitle = nullptr;
  engine::ui::Text* textContent = nullptr;
  engine::ui::Button* btnYes = nullptr;
  engine::ui::Button* btnNo = nullptr;
  engine::ui::Text* textYes = nullptr;
  engine::ui::Text* textNo = nullptr;
  // Any of them may be empty. They last from Show until Close, which releases whatever they
  // captured.
  std::function<void()> yesCallback, noCallback, closeCallback;

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Bind();
  void Show(const std::string& content, PopupNoticeType popupType, bool isBackable, const std::string& title,
            const std::string& labelYes, const std::string& labelNo, std::function<void()> yes,
            std::function<void()> no, std::function<void()> close);
  void OnClickBtnYes();
  void OnClickBtnNo();
  void OnClickBtnClose();
  void Close() override;
};
