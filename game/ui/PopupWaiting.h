#pragma once
// The waiting indicator: input is blocked at once, the indicator shows only after 2 seconds,
// and it closes itself after its time-out.
#include "game/ui/BaseUI.h"

class PopupWaiting : public BaseUI {
 public:
  int timeOut = 0;

  void Show(int timeOutSeconds);
  void DelayShow();
  void Close() override;

 private:
  engine::Routine Countdown();
  uint64_t pendingShow_ = 0;
};
