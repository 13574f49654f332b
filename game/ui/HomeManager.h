#pragma once
#include <map>
// The game scene's always-present interface: the lobby (gold, stage, the four upgrade rows,
// the timed gift, the buttons to settings, missions, shop and the weapon choice) and the
// in-battle layout (stage label, pause, power-up button, the hero's bar, tutorial hints).
#include <string>

#include "engine/scene/Component.h"
#include "game/core/EventID.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class UIHPBar;
class PingPongScale;

class HomeManager : public engine::Component {
 public:
  static inline engine::Ref<HomeManager> Instance;
  // The window losing focus or the app going to the background pauses a battle (as the pause
  // button does). Scripted window runs whose tools move the focus may switch it off.
  static inline bool pauseOnFocusLoss = true;

  engine::ui::Button *btSetting = nullptr, *btMission = nullptr, *btShopSkin = nullptr, *btCountDown = nullptr,
                     *btDevelop = nullptr, *btPlay = nullptr;
  engine::ui::Text *txtCoin = nullptr, *txtTimeCountDownGift = nullptr, *txtLobbyLevel = nullptr;
  engine::GameObject *objNoticeMission = nullptr, *objNoticeGift = nullptr, *goPlay = nullptr, *objLobby = nullptr;

  struct UpgradeRow {
    engine::ui::Button* bt = nullptr;
    engine::ui::Text* txtLvl = nullptr;
    engine::ui::Text* txtCoin = nullptr;
    engine::GameObject* objGold = nullptr;
    engine::GameObject* objAds = nullptr;
    engine::GameObject* objFx = nullptr;
  };
  UpgradeRow rowAtk, rowSpeed, rowCrit, rowHp;

  engine::GameObject* objIngame = nullptr;
  engine::ui::Button *btPasue = nullptr, *btOpenPowewrup = nullptr;
  engine::ui::Text* txtIngameLevel = nullptr;
  // The power-ups taken this battle ("ATK x2  SPEED"), under the stage label; optional.
  engine::ui::Text* txtPowerUps = nullptr;
  UIHPBar* uiHeroHPBar = nullptr;
  engine::GameObject *objTutAttack = nullptr, *objTutMove = nullptr, *objTutStartGame = nullptr, *objTutAll = nullptr;
  engine::ui::Image* imgTutOver = nullptr;
  engine::ui::InputField* inputFieldLevelGo = nullptr;

  bool isAvailableGiftBonus = false;
  double timeRemainGiftBunous = 0.0;
  bool isInitGiftBonus = false;
  bool isPauseCountTimeBonus = false;
  float timeCount = 0.f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  void PlayGame();
  void ShowStage(int level);
  // Counts a power-up taken (the bus's GET_POWERUP_* events) and shows what is active.
  void ShowPowerUpTaken(EventID id);
  void ShowNoticeMission(bool isShow);
  void ShowInGamePowerUP();
  void ActiveLobby(bool isTrue);
  void UpdateUIGold(engine::Component* sender = nullptr, const void* param = nullptr);

  void SetInfoATK();
  void SetInfoAtkSpeed();
  void SetInfoCrit();
  void SetInfoHP();
  void SetInfoRewardBonus();
  void ShowTimeBonus();
  static std::string GetFormatTime(double seconds);
  void SetAvailAbleGiftBonus();
  void ReceiveGift();

  void ClickBtCountDown();
  void ClickBtUpgradeAtk();
  void ClickBtUpgradeAtkSpeed();
  void ClickBtUpgradeCrit();
  void ClickBtUpgradeHP();
  void ClickBtSetting();
  void ClickbtPause();
  // The pause key (P) presses the pause button while it is there to press; P again, on the
  // pause screen, resumes.
  void PauseKey();
  void ClickBtMission();
  void ClickBtShopSkin();
  void ClickBtPlay();
  void ClickBtOpenPowerUp();
  void ClickBtDevelop();

 private:
  std::map<EventID, int> powerUpsTaken_;
  // Focus went away: the pause button is pressed at the next frame (the window's event pump
  // is no place to open screens or ads).
  bool pauseOnNextFrame_ = false;
  void SetAttention(engine::ui::Button* bt, bool on);
  static void RestartFx(engine::GameObject* fx);
  // A row at its track's cap shows "MAX" instead of a price, neither icon, and takes no taps.
  static void SetRow(const UpgradeRow& row, int level, double cost, bool switchIcons, bool atMax);
  void ClickUpgradeWithVideo(UpgradeRow& row, bool (*upgrade)(bool), void (HomeManager::*refresh)(),
                             const char* placement);
};
