/*
 * Works out the reward of a finished battle, shows it beside a multiplied alternative, pays one of
 * the two and then leaves for the scene "Game". OnEnable has to run before SetGoldBonus, because
 * it clears goldSet_ and the delayed calls that SetGoldBonus sets up. The decline button, the
 * rewarded video and the forced interstitial all end in ShowGoldBonus, where paid_ lets a single
 * payment through. Meanwhile EventLuckyGold turns the bar clip's messages into new values of
 * goldBonus.
 */
#include "game/ui/UIEndgame.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "game/battle/GamePlayController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/SceneManager.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorSdk.h"
#include "game/ui/NumberText.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

// The stage number passed with each ad request; without a battle controller it falls back to the
// saved campaign progress.
static int StageLoad() {
  auto* gp = GamePlayController::Instance();
  return gp ? gp->idStageLoad : GameData::userData.levelCampaginComplete;
}

void UIEndgame::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  goldDefault = f.Float("goldDefault", goldDefault);
  rateLose = f.Float("rateLose", rateLose);
}

void UIEndgame::Awake() {
  BaseUI::Awake();
  animLucky = uibind::Get<engine::ui::UIClip>(this, "animLucky");
  txtRewardDefault = uibind::Get<engine::ui::Text>(this, "txtRewardDefault");
  txtRewardCurrent = uibind::Get<engine::ui::Text>(this, "txtRewardCurrent");
  txtWin = uibind::Get<engine::ui::Text>(this, "txtWin");
  btNo = uibind::Get<engine::ui::Button>(this, "btNo");
  btWatchVideo = uibind::Get<engine::ui::Button>(this, "btWatchVideo");
  goAds = uibind::Object(this, "goAds");
  // Child order matters: SetGoldBonus shows the first effect at once and the others later.
  if (auto* list = uibind::Object(this, "listObjFxWin"))
    for (auto* c : list->transform()->children()) listObjFxWin.push_back(c->gameObject());
}

void UIEndgame::Start() {
  if (btNo) btNo->onClick.AddListener([this] { ClickBtNo(); });
  if (btWatchVideo) btWatchVideo->onClick.AddListener([this] { ClickBtClaimX(); });
  // A developer build claims without a video (see ClickBtClaimX), so the ad mark is hidden there.
  if (goAds) goAds->SetActive(!GameData::isDeverloper);
}

void UIEndgame::ShowAmounts() {
  if (txtRewardDefault) txtRewardDefault->text = NumberText(goldDefault);
  if (txtRewardCurrent) txtRewardCurrent->text = NumberText(goldBonus);
}

void UIEndgame::OnEnable() {
  if (animLucky) animLucky->Play("lucky");
  goldBonus = goldDefault * 2.f;
  ShowAmounts();
  isClicked = false;
  StopAllCoroutines();
  // Drops delayed calls left from an earlier showing, such as late win effects or a pending close.
  engine::Tweens::Kill(this);
  for (auto* fx : listObjFxWin) fx->SetActive(false);
  cheatClosed_ = goldSet_ = cheatPending_ = false;
  if (RemoteConfig::CONFIG.enableCheatInter) {
    cheatPending_ = true;
    // The ad may close after this screen is gone, so the callback holds a checked reference
    // instead of a bare this.
    engine::Ref<UIEndgame> self(this);
    UIManager::Instance()->ads->ShowInterstitial([self] {
      if (!self) return;
      self->cheatClosed_ = true;
      self->TryCheatPayment();
    }, 0, StageLoad(), "Game_UIEndGame_OnEnable");
  }
}

// The ad's close and SetGoldBonus can come in either order; each sets its flag and calls this, and
// whichever comes second pays. It pays the plain amount, not the multiplied one.
void UIEndgame::TryCheatPayment() {
  if (cheatPending_ && cheatClosed_ && goldSet_) {
    cheatPending_ = false;
    ShowGoldBonus(goldDefault);
  }
}

void UIEndgame::SetGoldBonus(bool isWin, int goldStage) {
  Vantor::VantorSdk::LogPlay(0, GameData::userData.levelCampaginComplete,
                             isWin ? Vantor::GameLoggerLevelPlayState::WIN : Vantor::GameLoggerLevelPlayState::LOSE);
  if (isWin) {
    goldDefault = static_cast<float>(goldStage);
    if (txtWin) txtWin->text = "VICTORY!";
    UIManager::Instance()->PlaySoundVictory();
    for (size_t i = 0; i < listObjFxWin.size(); ++i) {
      engine::GameObject* fx = listObjFxWin[i];
      if (i == 0) {
        fx->SetActive(true);
        continue;
      }
      // The effect may be destroyed within the 1.5 seconds, hence the checked reference.
      engine::Ref<engine::GameObject> keep(fx);
      engine::Tweens::DelayedCall(this, 1.5f, [keep] {
        if (keep) keep->SetActive(true);
      }, true);
    }
  } else {
    // Truncated to whole gold: with rateLose 0.6 and a stage worth 101, 60.6 becomes 60, and the
    // doubled offer below starts at 120.
    goldDefault = std::trunc(rateLose * static_cast<float>(goldStage));
    if (txtWin) txtWin->text = "LOSE!";
  }
  goldBonus = goldDefault * 2.f;
  ShowAmounts();
  // Set only after goldDefault holds its final value, since TryCheatPayment may pay it
  // immediately.
  goldSet_ = true;
  TryCheatPayment();
}

// Always multiplies goldDefault, not the previous bonus, so steps don't compound: with 60 gold, X3
// gives 180 and a following X2 gives 120.
void UIEndgame::UpdateGoldCurrent(int x) {
  goldBonus = goldDefault * static_cast<float>(x);
  if (txtRewardCurrent) txtRewardCurrent->text = NumberText(goldBonus);
}

void UIEndgame::ClickBtNo() {
  if (isClicked) return;
  // Set before the ad opens, so a second tap can neither request another ad nor start a claim.
  // With enableCheatInter on, the payment comes from OnEnable's interstitial and not from here.
  isClicked = true;
  if (!RemoteConfig::CONFIG.enableCheatInter) {
    engine::Ref<UIEndgame> self(this);
    UIManager::Instance()->ads->ShowInterstitial([self] {
      if (self) self->ShowGoldBonus(self->goldDefault);
    }, 0, StageLoad(), "Game_UIEndGame_BtnNo");
  }
  UIManager::Instance()->PlaySoundClick();
}

void UIEndgame::ClickBtClaimX() {
  if (isClicked) return;
  UIManager::Instance()->PlaySoundClick();
  engine::Ref<UIEndgame> self(this);
  // Checks isClicked again because the state can change while the video plays. The bar is stopped
  // before goldBonus is read, and the amount paid is the one current at this moment, not at the
  // tap. isClicked is set only here, so a failed video leaves both buttons usable.
  auto take = [self] {
    if (!self || self->isClicked) return;
    if (self->animLucky) self->animLucky->Stop();
    engine::log::Debugf("Reward: {}", self->goldBonus);
    self->ShowGoldBonus(self->goldBonus);
    self->isClicked = true;
  };
  if (GameData::isDeverloper) {
    take();
    return;
  }
  UIManager::Instance()->ads->ShowRewarded([take](bool ok) {
    if (ok) take();
    else UIManager::Instance()->ShowToastMessage("Please check network!");
  }, 0, StageLoad(), "Game_UIEndGame_BtnClaimX");
}

void UIEndgame::ShowGoldBonus(float gold, bool) {
  // One payment per screen, whichever path asks first.
  if (paid_) return;
  paid_ = true;
  GameData::userData.gold += gold;
  // Posted after the gold is added, so a listener that reads the balance finds the new total.
  EventDispatcherExtension::PostEvent(this, EventID::UPDATEGOLD);
  // The player sees what was paid before the screen closes, whichever button paid it.
  if (auto* ui = UIManager::Instance()) ui->ShowToastMessage("+" + NumberText(gold) + " GOLD");
  // Saved now, so closing or killing the game never loses a battle's reward.
  GameData::SaveDataUser();
  engine::Ref<UIEndgame> self(this);
  engine::Tweens::DelayedCall(this, 1.f, [self] {
    if (self) self->Close();
  }, true);
}

void UIEndgame::Close() {
  BaseUI::Close();
  if (auto* sm = Vantor::SceneManager::INSTANCE.get()) sm->ChangeScene("Game");
  else engine::Engine::Instance().LoadScene("Game");
}

void EventLuckyGold::Awake() {
  uiEndgame = gameObject()->GetComponentInParent<UIEndgame>();
  BindMessage("X2", [this](const engine::MessageArg&) { X2(); });
  BindMessage("X3", [this](const engine::MessageArg&) { X3(); });
  BindMessage("X4", [this](const engine::MessageArg&) { X4(); });
  BindMessage("X5", [this](const engine::MessageArg&) { X5(); });
}

// Does nothing when the bar has no UIEndgame above it in the hierarchy.
void EventLuckyGold::Set(int n) {
  if (uiEndgame) uiEndgame->UpdateGoldCurrent(n);
}
