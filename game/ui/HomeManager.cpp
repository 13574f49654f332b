/*
 * Runs the lobby and the in-battle interface. Awake binds widgets by name and hooks up the
 * buttons, Start fills in the texts and subscribes to the event bus, and Update drives the gift
 * countdown, a pause requested by focus loss, and the pause key. Clicks change GameData or open a
 * screen through UIManager, and the upgrade rows are then redrawn from GameData. The gift
 * countdown ticks only once Start's delayed call has initialised it, while it is not paused and no
 * gift is waiting. UIManager must exist by the time Start runs, because ActiveLobby calls it
 * directly.
 */
#include "game/ui/HomeManager.h"

#include <charconv>
#include <cmath>

#include "engine/io/DateTime.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/battle/GamePlayController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/ui/NumberText.h"
#include "game/ui/PingPong.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIChosePowerUp.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UIKey.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIManager.h"

using engine::ui::Button;
using engine::ui::Text;

namespace {
UIManager* UI() { return UIManager::Instance(); }
// The save holds the last completed level, so the stage on offer is one above it: 0 completed
// shows stage 1.
int NextLevel() { return GameData::userData.levelCampaginComplete + 1; }
// Whole number typed in an entry, or nothing for a text that is not one.
std::optional<int> ParseWhole(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The parse must consume the whole text: "12" gives 12, while "12a", " 12", an empty text and a
  // number too large for int give nothing. "-3" does parse, so callers check the range themselves.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}
}  // namespace

void HomeManager::Awake() {
  Instance = this;
  auto bt = [this](const char* n) { return uibind::Get<Button>(this, n); };
  auto txt = [this](const char* n) { return uibind::Get<Text>(this, n); };
  auto obj = [this](const char* n) { return uibind::Object(this, n); };
  btSetting = bt("btSetting");
  txtCoin = txt("txtCoin");
  btMission = bt("btMission");
  btShopSkin = bt("btShopSkin");
  btCountDown = bt("btCountDown");
  btDevelop = bt("btDevelop");
  txtTimeCountDownGift = txt("txtTimeCountDownGift");
  objNoticeMission = obj("objNoticeMission");
  objNoticeGift = obj("objNoticeGift");
  goPlay = obj("goPlay");
  btPlay = bt("btPlay");
  txtLobbyLevel = txt("txtLobbyLevel");
  objLobby = obj("objLobby");
  // Fills one upgrade row from six widget names, so the four rows share the same click and refresh
  // code.
  auto row = [&](UpgradeRow& r, const char* b, const char* lvl, const char* coin, const char* gold, const char* ads,
                 const char* fx) {
    r.bt = bt(b);
    r.txtLvl = txt(lvl);
    r.txtCoin = txt(coin);
    r.objGold = obj(gold);
    r.objAds = obj(ads);
    r.objFx = obj(fx);
  };
  row(rowAtk, "btUpgradAtk", "txtLvlAtk", "txtCoinUpgradeAtk", "objGoldAtk", "objAdsAtk", "objFxUpDamage");
  row(rowSpeed, "btUpgradeAtkSpeed", "txtLvlAtkSpeed", "txtCoinUpgradeAtkSpeed", "objGoldSpeed", "objAdsSpeed", "objFxUpSpeed");
  row(rowCrit, "btUpgradeCrit", "txtLvlCrit", "txtCoinUpgradeCrit", "objGoldCrit", "objAdsCrit", "objFxUpCrit");
  row(rowHp, "btUpgradeHP", "txtLvlHP", "txtCoinUpgradeHP", "objGoldHP", "objAdsHP", "objFxUpHP");
  objIngame = obj("objIngame");
  btPasue = bt("btPasue");
  btOpenPowewrup = bt("btOpenPowewrup");
  txtIngameLevel = txt("txtIngameLevel");
  if (auto* go = obj("txtPowerUps")) txtPowerUps = go->GetComponent<Text>();
  uiHeroHPBar = uibind::Get<UIHPBar>(this, "uiHeroHPBar");
  objTutAttack = obj("objTutAttack");
  objTutMove = obj("objTutMove");
  objTutStartGame = obj("objTutStartGame");
  objTutAll = obj("objTutAll");
  imgTutOver = uibind::Get<engine::ui::Image>(this, "imgTutOver");
  inputFieldLevelGo = uibind::Get<engine::ui::InputField>(this, "inputFieldLevelGo");

  // A button missing from the layout is skipped, and the others still get their listeners.
  auto on = [this](Button* b, void (HomeManager::*fn)()) {
    if (b) b->onClick.AddListener([this, fn] { (this->*fn)(); });
  };
  on(btSetting, &HomeManager::ClickBtSetting);
  on(btMission, &HomeManager::ClickBtMission);
  on(btShopSkin, &HomeManager::ClickBtShopSkin);
  on(btCountDown, &HomeManager::ClickBtCountDown);
  on(rowAtk.bt, &HomeManager::ClickBtUpgradeAtk);
  on(rowSpeed.bt, &HomeManager::ClickBtUpgradeAtkSpeed);
  on(rowCrit.bt, &HomeManager::ClickBtUpgradeCrit);
  on(rowHp.bt, &HomeManager::ClickBtUpgradeHP);
  on(btPasue, &HomeManager::ClickbtPause);
  on(btOpenPowewrup, &HomeManager::ClickBtOpenPowerUp);
  on(btPlay, &HomeManager::ClickBtPlay);
  // The scene binds the developer button (here, the home screen's own prefab).
  on(btDevelop, &HomeManager::ClickBtDevelop);

  // The play button answers only a second after the screen appears.
  Button* play = btPlay;
  engine::Tweens::DelayedCall(this, 1.f, [play] {
    if (play) play->SetEnabled(true);
  });
  if (txtTimeCountDownGift) txtTimeCountDownGift->text.clear();
  if (btDevelop) btDevelop->gameObject()->SetActive(GameData::isDeverloper);
  // The handler is in place before Start calls CheckStatusMission.
  GameData::SetMissionNoticeHandler(this, [this](bool show) { ShowNoticeMission(show); });
}

void HomeManager::Start() {
  UpdateUIGold();
  // The gift countdown stays idle until this call sets isInitGiftBonus; ShowTimeBonus and OnEnable
  // both test that flag.
  engine::Tweens::DelayedCall(this, 0.1f, [this] {
    SetInfoATK();
    SetInfoAtkSpeed();
    SetInfoCrit();
    SetInfoHP();
    SetInfoRewardBonus();
    isInitGiftBonus = true;
  });
  // A change of gold redraws the upgrade rows as well as the coin text, because the gold or video
  // icon depends on what the player can pay.
  EventDispatcher::Instance()->RegisterListener(
      EventID::UPDATEGOLD, EventListener(this, "UpdateUIGold", [this](engine::Component* s, const void* p) { UpdateUIGold(s, p); }));
  // The heal is spent at once; the other five stay for the battle and are shown.
  for (EventID id : {EventID::GET_POWERUP_ATK, EventID::GET_POWERUP_SPEED, EventID::GET_POWERUP_CRIT,
                     EventID::GET_POWERUP_DASH, EventID::GET_POWERUP_HPMAX})
    EventDispatcher::Instance()->RegisterListener(
        id, EventListener(this, "ShowPowerUpTaken", [this, id](engine::Component*, const void*) { ShowPowerUpTaken(id); }));
  ActiveLobby(true);
  GameData::CheckStatusMission();
}

void HomeManager::OnEnable() {
  if (txtLobbyLevel) txtLobbyLevel->text = "STAGE " + std::to_string(NextLevel());
  // The countdown stood still while this was disabled, so it is worked out again from the clock.
  // SetInfoRewardBonus also lifts the pause that OnDisable set.
  if (isInitGiftBonus) SetInfoRewardBonus();
}

void HomeManager::OnDisable() { isPauseCountTimeBonus = true; }

void HomeManager::OnDestroy() {
  // The pointer is cleared only if it still names this object; a newer HomeManager may have
  // replaced it in its own Awake.
  if (Instance.get() == this) Instance.reset();
}

namespace {
// The pause button is there to press: the battle layout is up and no screen covers it.
bool PauseAvailable(engine::ui::Button* bt) {
  UIManager* ui = UIManager::Instance();
  return bt && bt->IsInteractable() && GamePlayController::_state == GameState::PLAYING && ui && !ui->TopUI() &&
         !ui->isFading;
}
}  // namespace

void HomeManager::OnApplicationFocus(bool focused) {
  if (!focused && pauseOnFocusLoss) pauseOnNextFrame_ = true;
}

void HomeManager::OnApplicationPause(bool paused) {
  if (paused && pauseOnFocusLoss) pauseOnNextFrame_ = true;
}

void HomeManager::Update() {
  ShowTimeBonus();
  if (pauseOnNextFrame_) {
    // The flag is cleared before the check, so a request that arrives outside a running battle is
    // dropped rather than kept for the next one.
    pauseOnNextFrame_ = false;
    // Only a running battle pauses; an open pause screen stays open.
    if (PauseAvailable(btPasue)) btPasue->Press();
  }
  for (const engine::KeyEvent& k : engine::Input::keyEvents())
    if (k.key == engine::Key::Pause && k.down) PauseKey();
}


// The first branch needs no screen on top and the second needs the settings screen on top, so one
// key press either pauses or resumes, not both.
void HomeManager::PauseKey() {
  if (PauseAvailable(btPasue)) {
    btPasue->Press();
    return;
  }
  // P on the pause screen closes it, which resumes the battle.
  UIManager* ui = UIManager::Instance();
  BaseUI* top = ui ? ui->TopUI() : nullptr;
  if (top && GamePlayController::_state == GameState::PLAYING && dynamic_cast<UISetting*>(top)) top->Back();
}


void HomeManager::PlayGame() {
  ActiveLobby(false);
  if (auto* gp = GamePlayController::Instance()) gp->GameStart();
}

// Rebuilds the whole line from the counts in the fixed order of kNames, not in the order taken:
// DASH once and then ATK twice reads "+ATK x2   +DASH".
void HomeManager::ShowPowerUpTaken(EventID id) {
  ++powerUpsTaken_[id];
  if (!txtPowerUps) return;
  static const std::pair<EventID, const char*> kNames[] = {
      {EventID::GET_POWERUP_ATK, "ATK"},   {EventID::GET_POWERUP_SPEED, "SPEED"}, {EventID::GET_POWERUP_CRIT, "CRIT"},
      {EventID::GET_POWERUP_DASH, "DASH"}, {EventID::GET_POWERUP_HPMAX, "MAX HP"}};
  std::string line;
  for (auto [e, name] : kNames) {
    auto it = powerUpsTaken_.find(e);
    if (it == powerUpsTaken_.end()) continue;
    line += (line.empty() ? "+" : "   +") + std::string(name);
    if (it->second > 1) line += " x" + std::to_string(it->second);
  }
  txtPowerUps->text = line;
}

void HomeManager::ShowStage(int level) {
  if (!txtIngameLevel) return;
  txtIngameLevel->text = "STAGE " + std::to_string(level);
  txtIngameLevel->gameObject()->SetActive(true);
}

void HomeManager::SetAttention(Button* bt, bool on) {
  if (!bt) return;
  auto* pulse = bt->GetComponent<PingPongScale>();
  // The pulse is optional: a button without PingPongScale just gets no animation.
  if (!pulse) return;
  if (on) pulse->PlayAnimation(true);
  else pulse->Normalize();
}

void HomeManager::ShowNoticeMission(bool isShow) {
  if (objNoticeMission) objNoticeMission->SetActive(isShow);
  SetAttention(btMission, isShow);
}

void HomeManager::ShowInGamePowerUP() {
  const auto& list = GameData::staticData().powerUPs;
  // An empty list returns before the time scale is touched, so the battle is not frozen with no
  // choice on screen.
  if (list.empty()) return;
  int index = engine::Random::Range(0, static_cast<int>(list.size()));
  if (auto* ui = UI()->LoadUI<UIChosePowerUp>(UIKey::POWERUP, true)) ui->SetLayout(list.at(index));
  // Time stops while the player chooses; nothing in this method starts it again.
  engine::Time::timeScale = 0.f;
  if (btOpenPowewrup) btOpenPowewrup->gameObject()->SetActive(false);
}

void HomeManager::ActiveLobby(bool isTrue) {
  UI()->PlayMusicLobby();
  if (objLobby) objLobby->SetActive(isTrue);
  if (objIngame) objIngame->SetActive(!isTrue);
  // The developer controls are hidden on leaving the lobby, and this method does not bring them
  // back.
  if (GameData::isDeverloper && !isTrue) {
    if (btDevelop) btDevelop->gameObject()->SetActive(false);
    if (inputFieldLevelGo) inputFieldLevelGo->gameObject()->SetActive(false);
  }
}

void HomeManager::UpdateUIGold(engine::Component*, const void*) {
  if (txtCoin) txtCoin->text = NumberText(GameData::userData.gold);
  SetInfoATK();
  SetInfoAtkSpeed();
  SetInfoCrit();
  SetInfoHP();
}

// Draws one row. The cap is handled first and returns early, so the price comparison below runs
// only for a track that can still grow. With switchIcons false the gold and video icons are left
// as they were.
void HomeManager::SetRow(const UpgradeRow& row, int level, double cost, bool switchIcons, bool atMax) {
  if (row.txtLvl) row.txtLvl->text = "LV " + std::to_string(level);
  if (row.txtCoin) row.txtCoin->text = atMax ? std::string("MAX") : NumberText(cost);
  // ClickUpgradeWithVideo reads this flag to tell a capped track from one the player cannot
  // afford.
  if (row.bt) row.bt->interactable = !atMax;
  if (atMax) {
    if (row.objGold) row.objGold->SetActive(false);
    if (row.objAds) row.objAds->SetActive(false);
    return;
  }
  if (!switchIcons) return;
  bool enough = cost < GameData::userData.gold;
  if (row.objGold) row.objGold->SetActive(enough);
  if (row.objAds) row.objAds->SetActive(!enough);
}

void HomeManager::SetInfoATK() {
  auto& u = GameData::userData;
  const StaticGameData& sd = GameData::staticData();
  SetRow(rowAtk, u.levelAtkDamage, sd.GetGoldATKToNextLevel(u.levelAtkDamage), true, sd.IsMaxLevelAtk(u.levelAtkDamage));
}
void HomeManager::SetInfoAtkSpeed() {
  auto& u = GameData::userData;
  const StaticGameData& sd = GameData::staticData();
  // The icons are not switched here because this row has no video offer: ClickBtUpgradeAtkSpeed
  // only takes gold.
  SetRow(rowSpeed, u.levelAtkSpeed, sd.GetGoldATKSpeedToNextLevel(u.levelAtkSpeed), false,
         sd.IsMaxLevelAtkSpeed(u.levelAtkSpeed));
}
void HomeManager::SetInfoCrit() {
  auto& u = GameData::userData;
  const StaticGameData& sd = GameData::staticData();
  SetRow(rowCrit, u.levelCrit, sd.GetGoldCritXToNextLevel(u.levelCrit), true, sd.IsMaxLevelCritX(u.levelCrit));
}
void HomeManager::SetInfoHP() {
  auto& u = GameData::userData;
  const StaticGameData& sd = GameData::staticData();
  SetRow(rowHp, u.levelHp, sd.GetGoldHpToNextLevel(u.levelHp), true, sd.IsMaxLevelHp(u.levelHp));
}

// Works out the remaining time from the clock and the stored time of the last gift. With a period
// of 4 hours (14400 s) and 5000 s gone, 9400 s remain and the text reads "2:36:40". It also
// restarts the one-second tick and lifts the pause.
void HomeManager::SetInfoRewardBonus() {
  timeCount = 0.f;
  // timeReceiveGift is in hours; the rest of the countdown works in seconds.
  double period = GameData::Instance()->timeReceiveGift * 60.0 * 60.0;
  double since = 0.0;
  if (GameData::userData.lastTimeReceiveRewardBonus)
    since = engine::DateTime::Now().SecondsSince(*GameData::userData.lastTimeReceiveRewardBonus);
  else
    since = period + 1.0;  // never received: the first gift is ready
  timeRemainGiftBunous = period - since;
  if (timeRemainGiftBunous < 0) SetAvailAbleGiftBonus();
  else if (txtTimeCountDownGift) txtTimeCountDownGift->text = GetFormatTime(timeRemainGiftBunous);
  isPauseCountTimeBonus = false;
}

// Adds up frame time and takes one second off each time a full second has built up, so the text is
// rewritten about once a second and not every frame.
void HomeManager::ShowTimeBonus() {
  if (!isInitGiftBonus || isPauseCountTimeBonus || isAvailableGiftBonus) return;
  timeCount += engine::Time::deltaTime;
  if (timeCount < 1.f) return;
  timeCount = 0.f;
  timeRemainGiftBunous -= 1.0;
  if (timeRemainGiftBunous <= 0) {
    if (txtTimeCountDownGift) txtTimeCountDownGift->text.clear();
    SetAvailAbleGiftBonus();
  } else if (txtTimeCountDownGift) {
    txtTimeCountDownGift->text = GetFormatTime(timeRemainGiftBunous);
  }
}

std::string HomeManager::GetFormatTime(double seconds) {
  long total = static_cast<long>(std::floor(seconds));
  if (total < 0) total = 0;
  long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
  return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

// Setting the flag also stops ShowTimeBonus, so the countdown does not run below zero while the
// gift waits.
void HomeManager::SetAvailAbleGiftBonus() {
  isAvailableGiftBonus = true;
  SetAttention(btCountDown, true);
  if (objNoticeGift) objNoticeGift->SetActive(true);
}

void HomeManager::ClickBtCountDown() {
  engine::log::Debug("ClickBtCountDown");
  if (isAvailableGiftBonus) {
    UIManager::Instance()->ads->ShowInterstitial(nullptr, 0, NextLevel(), "Game_UIHome_BtnGift");
    UI()->LoadUI(UIKey::GIFT, true);
    ReceiveGift();
  } else {
    UI()->ShowToastMessage("Gift NotAvailable!");
  }
  UI()->PlaySoundClick();
}

// The gift is recorded in GameData first, because SetInfoRewardBonus reads the last gift time from
// there. The flag is cleared after that, which lets ShowTimeBonus count again.
void HomeManager::ReceiveGift() {
  GameData::ReceiveGiftBonus();
  SetInfoRewardBonus();
  isAvailableGiftBonus = false;
  SetAttention(btCountDown, false);
  if (objNoticeGift) objNoticeGift->SetActive(false);
}

void HomeManager::RestartFx(engine::GameObject* fx) {
  if (!fx) return;
  // Switching off first makes an effect that is still active from the last purchase go through
  // enabling again.
  fx->SetActive(false);
  fx->SetActive(true);
}

// Tries to buy with gold first and offers a rewarded video only if that fails. The upgrade
// function takes false for the gold purchase and true for the one earned by the video; refresh
// redraws the row from the new level.
void HomeManager::ClickUpgradeWithVideo(UpgradeRow& row, bool (*upgrade)(bool), void (HomeManager::*refresh)(),
                                        const char* placement) {
  bool paid = upgrade(false);
  // A track at its cap offers no video either: there is nothing left to buy.
  if (!paid && row.bt && !row.bt->interactable) {
    UI()->PlaySoundClick();
    return;
  }
  if (paid) {
    RestartFx(row.objFx);
    (this->*refresh)();
  } else {
    // The video may end after this screen is gone, so the callback holds a Ref and tests it before
    // anything else. The row is captured by reference, which is valid only because it is a member
    // of this object.
    engine::Ref<HomeManager> self(this);
    UIManager::Instance()->ads->ShowRewarded([self, &row, upgrade, refresh](bool ok) {
      if (!self) return;
      if (ok) {
        upgrade(true);
        RestartFx(row.objFx);
        (self.get()->*refresh)();
        UI()->PlaySoundUpgrade();
      } else {
        UI()->ShowToastMessage("Please check network!");
      }
    }, 0, NextLevel(), placement);
  }
  if (paid) UI()->PlaySoundUpgrade();
  else UI()->PlaySoundClick();
}

void HomeManager::ClickBtUpgradeAtk() { ClickUpgradeWithVideo(rowAtk, &GameData::UpgradeAtk, &HomeManager::SetInfoATK, "Game_UIHome_BtnUpgradeAtk"); }
void HomeManager::ClickBtUpgradeCrit() { ClickUpgradeWithVideo(rowCrit, &GameData::UpgradeCrit, &HomeManager::SetInfoCrit, "Game_UIHome_BtnUpgradeCrit"); }
void HomeManager::ClickBtUpgradeHP() { ClickUpgradeWithVideo(rowHp, &GameData::UpgradeHp, &HomeManager::SetInfoHP, "Game_UIHome_BtnUpgradeHp"); }

void HomeManager::ClickBtUpgradeAtkSpeed() {
  if (GameData::UpgradeAtkSpeed()) {
    RestartFx(rowSpeed.objFx);
    SetInfoAtkSpeed();
    UI()->PlaySoundUpgrade();
  } else {
    UI()->ShowToastMessage("Not enough GOLD");
    UI()->PlaySoundClick();
  }
}

void HomeManager::ClickBtSetting() {
  UI()->LoadUI(UIKey::SETTING, true);
  UI()->PlaySoundClick();
  UIManager::Instance()->ads->ShowInterstitial(nullptr, 0, NextLevel(), "Game_UIHome_BtnSetting");
}

void HomeManager::ClickbtPause() {
  UI()->LoadUI(UIKey::SETTING, true);
  // This is what sets the pause button apart from the settings button: both open the same screen,
  // but only this one stops time.
  engine::Time::timeScale = 0.f;
  UI()->PlaySoundClick();
  UIManager::Instance()->ads->ShowInterstitial(nullptr, 0, NextLevel(), "Game_UIHome_BtnPause");
}

void HomeManager::ClickBtMission() {
  UIManager::Instance()->ads->ShowInterstitial(nullptr, 0, NextLevel(), "Game_UIHome_BtnMission");
  engine::log::Debug("ClickBtMission");
  UI()->LoadUI(UIKey::MISSION, true);
  UI()->PlaySoundClick();
}

void HomeManager::ClickBtShopSkin() {
  UIManager::Instance()->ads->ShowInterstitial(nullptr, 0, NextLevel(), "Game_UIHome_BtnShopSkin");
  UI()->LoadUI(UIKey::SHOP, true);
  UI()->PlaySoundClick();
}

void HomeManager::ClickBtPlay() {
  if (GameData::isDeverloper && inputFieldLevelGo) {
    // Only 1 to kMaxLevel is accepted; any other text leaves the progress as it is and play goes
    // on with the current stage.
    if (auto v = ParseWhole(inputFieldLevelGo->text); v && *v > 0 && *v <= UserData::kMaxLevel) {
      // One less than the typed stage is stored, since NextLevel adds it back: typing 12 stores 11
      // and plays stage 12.
      GameData::userData.levelCampaginComplete = *v - 1;
      engine::log::Debugf("Go levle {}", *v - 1);
    }
  }
  engine::log::Debug("Click Bt Play");
  UI()->LoadUI(UIKey::PREPARE_BATTLE, true);
  ActiveLobby(false);
  UI()->PlaySoundClick();
}

void HomeManager::ClickBtOpenPowerUp() {
  UI()->PlaySoundClick();
  ShowInGamePowerUP();
}

// Works as a toggle: the first press opens the entry field, the next applies its number and closes
// it. An unreadable text becomes 0, which fails the range check, so the progress stays and the
// label is simply redrawn.
void HomeManager::ClickBtDevelop() {
  if (!inputFieldLevelGo) return;
  if (inputFieldLevelGo->gameObject()->activeSelf()) {
    int v = ParseWhole(inputFieldLevelGo->text).value_or(0);
    if (v > 0 && v <= UserData::kMaxLevel) GameData::userData.levelCampaginComplete = v - 1;
    if (txtLobbyLevel) txtLobbyLevel->text = "STAGE " + std::to_string(NextLevel());
    inputFieldLevelGo->gameObject()->SetActive(false);
  } else {
    inputFieldLevelGo->gameObject()->SetActive(true);
  }
}
