#pragma once
// The settings popup: music and sound switches (ticked means off), rate us, close. Closing
// it resumes a battle the pause button froze.
#include <string>

#include "engine/ui/Selectable.h"
#include "game/ui/BaseUI.h"

class UISetting : public BaseUI {
 public:
  engine::ui::Toggle *togleMusic = nullptr, *togleSound = nullptr;
  engine::ui::Button *btRateUs = nullptr, *btClose = nullptr;
  std::string linkUrlAndroid;
  bool isOffMusic = false, isOffSound = false;

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void ClickBtClose();
  void ClickBtRateUs();
  void ClickToggleMusic(bool value);
  void ClickToggleSound(bool value);
  void Close() override;
};
