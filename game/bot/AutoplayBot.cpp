#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/io/Log.h"
#include "engine/scene/Engine.h"


#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/HandAction.h"
#include "game/services/DesktopAdNetwork.h"
#include "game/hero/Hero.h"
#include "game/monsters/MonsterBase.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIMisssion.h"

namespace {
constexpr float kReferenceHeight = 1920.f;  // the pad's units
constexpr float kClickPause = 0.35f;        // screens animate in and out
constexpr float kAnswerPatience = 8.f;      // seconds before a screen that stays is pressed again
constexpr float kStallSeconds = 20.f;       // without a blow on the target, then
constexpr float kPressSeconds = 3.f;        // this long closing in regardless

bool Within(engine::GameObject* g, engine::GameObject* root) {
  return g && root && (g == root || g->transform()->IsChildOf(root->transform()));
}

// The centre of a button where a tap reaches it (nothing drawn over it), if it is shown.
std::optional<glm::vec2> TapPoint(engine::GameObject* bt) {
  if (!bt || !bt->activeInHierarchy()) return std::nullopt;
  auto& ui = engine::ui::UISystem::Instance();
  if (auto* sel = bt->GetComponent<engine::ui::Selectable>(); sel && !sel->interactable) return std::nullopt;
  const auto items = ui.DisplayList();
  for (const auto& item : items) {
    if (!Within(item.graphic->gameObject(), bt) || item.alpha < 0.5f) continue;
    const glm::vec2 c = item.pixels.center();
    if (Within(engine::ui::UISystem::Raycast(items, c), bt)) return c;
  }
  return std::nullopt;
}

engine::GameObject* ScreenRoot(const std::string& key) {
  engine::GameObject* g = engine::GameObject::Find(key);
  return g && g->activeInHierarchy() ? g : nullptr;
}
}  // namespace

float AutoplayBot::now() const { return static_cast<float>(engine::Time::unscaledTime); }

bool AutoplayBot::Click(engine::GameObject* button, const std::string& label) {
  auto p = TapPoint(button);
  if (!p) return false;
  pointer_.Tap(*p);
  clicks.push_back(label);
  busyUntil_ = now() + kClickPause;
  return true;
}

bool AutoplayBot::Retrying(const std::string& key) const {
  engine::GameObject* root = ScreenRoot(key);
  return root && answered_.get() == root && now() >= answeredAt_ + kAnswerPatience;
}

bool AutoplayBot::ClickIn(const std::string& key, const std::string& name) {
  engine::GameObject* root = ScreenRoot(key);
  if (!root) return false;
  engine::Transform* t = root->transform()->FindDeep(name);
  // One answer per screen shown: a second tap while its video plays would decline it.
  if (answered_.get() == root && now() < answeredAt_ + kAnswerPatience) return true;
  if (!t || !Click(t->gameObject(), key + "/" + name)) return false;
  answered_ = root;
  answeredAt_ = now();
  return true;
}

AutoplayBot::Screen AutoplayBot::Look() {
  if (ScreenRoot("ui_revive")) return Screen::Revive;
  if (ScreenRoot("ui_endgame")) return Screen::Endgame;
  if (ScreenRoot("ui_powerup")) return Screen::PowerUp;
  if (ScreenRoot("ui_bonusgift")) return Screen::Gift;
  if (ScreenRoot("ui_mission")) return Screen::Missions;
  if (ScreenRoot("ui_prepare_battle")) return Screen::Prepare;
  HomeManager* home = HomeManager::Instance.get();
  if (home && home->btPlay && TapPoint(home->btPlay->gameObject())) return Screen::Home;
  if (GamePlayController::_state == GameState::PLAYING && sense_.Read()) return Screen::Battle;
  return Screen::None;
}

void AutoplayBot::Frame() {
  if (!reactionSet_) {
    sense_.SetReaction(policy.reactionMin, policy.reactionMax, policy.reactionSeed);
    reactionSet_ = true;
  }
  if (retrying) sense_.SetReactionRange(policy.retryReactionMin, policy.retryReactionMax);
  else sense_.SetReactionRange(policy.reactionMin, policy.reactionMax);
  pointer_.Flush();
  if (!pointer_.idle() || now() < busyUntil_) return;
  // A video on screen: watch it to its end like a player would.
  if (auto* ads = Vantor::DesktopAdNetwork::Existing(); ads && ads->showing()) return;
  screen_ = Look();
  switch (screen_) {
    // A screen still up after its video answer (no video could be shown) gets the free answer.
    case Screen::Revive:
      ClickIn("ui_revive", policy.takeRevive && !Retrying("ui_revive") ? "btRevive" : "btNo");
      break;
    case Screen::Endgame:
      ClickIn("ui_endgame", policy.watchEndVideo && !Retrying("ui_endgame") ? "btWatchVideo" : "btNo");
      break;
    case Screen::PowerUp: {
      bool took = false;
      if (policy.takePowerUps && !Retrying("ui_powerup"))
        for (const char* n : {"btATK_RATE", "btATK_SPEED", "btCRIT_RATE", "btDASH_RANGER_RATE", "btHP_MAX", "btHP"})
          if ((took = ClickIn("ui_powerup", n))) break;
      if (!took) ClickIn("ui_powerup", "btNo");
      break;
    }
    case Screen::Prepare: {
      static const char* names[] = {"btUsePunch", "btUseKatana", "btUseHammer"};
      const int w = Retrying("ui_prepare_battle") ? -1 : policy.weapon;
      if (w < 0 || w > 2 || !ClickIn("ui_prepare_battle", names[w])) ClickIn("ui_prepare_battle", "btNothanks");
      break;
    }
    case Screen::Gift:
      ClickIn("ui_bonusgift", "btClaim");
      break;
    case Screen::Missions:
      ClaimMissions();
      break;
    case Screen::Home:
      if (policy.claimRewards && ClaimDueRewards()) break;
      if (policy.buyUpgrades && BuyOneUpgrade()) break;
      if (policy.pressPlay) Click(HomeManager::Instance->btPlay->gameObject(), "home/btPlay");
      break;
    case Screen::Battle:
      PlayBattle();
      break;
    case Screen::None:
      break;
  }
  pointer_.Flush();
}

bool AutoplayBot::ClaimDueRewards() {
  HomeManager* home = HomeManager::Instance.get();
  if (home->isAvailableGiftBonus && home->btCountDown && Click(home->btCountDown->gameObject(), "home/btCountDown"))
    return true;
  // The notice on the missions button says a finished mission waits to be claimed.
  return home->objNoticeMission && home->objNoticeMission->activeInHierarchy() && home->btMission &&
         Click(home->btMission->gameObject(), "home/btMission");
}

// Every claim button shown, one per frame, then back to the home screen.
void AutoplayBot::ClaimMissions() {
  engine::GameObject* root = ScreenRoot("ui_mission");
  for (auto* row : root->GetComponentsInChildren<MissionElement>())
    if (row->btClaim && Click(row->btClaim->gameObject(), "ui_mission/btClaim")) return;
  if (engine::Transform* back = root->transform()->FindDeep("btBack")) Click(back->gameObject(), "ui_mission/btBack");
}

// The cheapest upgrade the gold pays for, pressed on its row's button.
bool AutoplayBot::BuyOneUpgrade() {
  HomeManager* home = HomeManager::Instance.get();
  const UserData& u = GameData::userData;
  const StaticGameData& sd = GameData::staticData();
  struct Row {
    engine::ui::Button* bt;
    double cost;
    bool atMax;
    const char* label;
  } rows[] = {{home->rowAtk.bt, sd.GetGoldATKToNextLevel(u.levelAtkDamage), sd.IsMaxLevelAtk(u.levelAtkDamage),
               "home/btUpgradAtk"},
              {home->rowHp.bt, sd.GetGoldHpToNextLevel(u.levelHp), sd.IsMaxLevelHp(u.levelHp), "home/btUpgradeHP"},
              {home->rowSpeed.bt, sd.GetGoldATKSpeedToNextLevel(u.levelAtkSpeed), sd.IsMaxLevelAtkSpeed(u.levelAtkSpeed),
               "home/btUpgradeAtkSpeed"},
              {home->rowCrit.bt, sd.GetGoldCritXToNextLevel(u.levelCrit), sd.IsMaxLevelCritX(u.levelCrit),
               "home/btUpgradeCrit"}};
  Row* best = nullptr;
  for (Row& r : rows)
    if (r.bt && !r.atMax && r.cost < u.gold && (!best || r.cost < best->cost)) best = &r;
  return best && Click(best->bt->gameObject(), best->label);
}

glm::vec2 AutoplayBot::PadPoint() const {
  // Somewhere on the pad that no button covers.
  const float w = static_cast<float>(engine::Input::screenWidth()), h = static_cast<float>(engine::Input::screenHeight());
  const auto items = engine::ui::UISystem::Instance().DisplayList();
  for (glm::vec2 f : {glm::vec2(0.5f, 0.45f), glm::vec2(0.5f, 0.3f), glm::vec2(0.3f, 0.5f), glm::vec2(0.7f, 0.55f)}) {
    const glm::vec2 p(w * f.x, h * f.y);
    if (!engine::ui::UISystem::Raycast(items, p)) return p;
  }
  return {w * 0.5f, h * 0.45f};
}

void AutoplayBot::PlayBattle() {
  Hero* hero = sense_.hero;
  if (!hero || hero->isDead || !HandAction::instance || !HandAction::instance->isEnable) return;
  // The power-up button of the battle layout, when the offer waits behind it.
  HomeManager* home = HomeManager::Instance.get();
  if (policy.takePowerUps && home && home->btOpenPowewrup && Click(home->btOpenPowewrup->gameObject(), "home/btOpenPowewrup"))
    return;
  if (!policy.fight) return;
  const float h = static_cast<float>(std::max(1, engine::Input::screenHeight()));
  const float swipePixels = 160.f * h / kReferenceHeight;  // well past the pad's threshold
  const glm::vec3 here = hero->transform()->position();
  const float threat = sense_.Threat(here);
  // TS_BOT_DEBUG=1 logs every blow the hero takes with what the bot saw at that moment.
  if (debug_) {
    if (hero->data->hp < lastHp_)
      engine::log::Infof("bot: hit {:.0f} -> {:.0f}, threat {}, {} areas, hero {}, target {}", lastHp_, hero->data->hp,
                         threat, sense_.areaCount(), hero->nameAnimCurrent,
                         sense_.target ? sense_.target->curState : std::string("none"));
    lastHp_ = hero->data->hp;
  }
  // No blow has landed for a while (a shooter kept out of reach by dodge after dodge): for a
  // moment the bot closes in whatever is telegraphed, as a player who has had enough would.
  if (MonsterBase* t = sense_.target; t != lastTarget_.get() || !t || t->hp < lastTargetHp_) {
    lastTarget_ = t;
    lastTargetHp_ = t ? t->hp : 0.f;
    lastProgressAt_ = now();
  }
  const bool pressing = now() - lastProgressAt_ > kStallSeconds;
  if (now() - lastProgressAt_ > kStallSeconds + kPressSeconds) lastProgressAt_ = now();
  if (threat > 0.f && sense_.target && !pressing) {
    using S = BattleSense::Step;
    const S steps[] = {S::Left, S::Right, S::Down, S::Up};
    float best = threat;
    int pick = -1;
    for (int i = 0; i < 4; ++i) {
      if (sense_.StepStopped(steps[i])) continue;  // the hero would refuse this step
      const float t = sense_.Threat(sense_.Predict(steps[i]));
      if (t < best - 1e-3f) {
        best = t;
        pick = i;
      }
    }
    // No single step gets clear: the first step of the best two-step way out.
    if (pick < 0) {
      for (int i = 0; i < 4; ++i) {
        if (sense_.StepStopped(steps[i])) continue;
        const glm::vec3 p1 = sense_.Predict(steps[i]);
        for (S second : steps) {
          const float t = sense_.Threat(sense_.PredictFrom(second, p1));
          if (t < best - 1e-3f) {
            best = t;
            pick = i;
          }
        }
      }
    }
    if (pick >= 0) {
      static const PointerDriver::Swipe dirs[] = {PointerDriver::Swipe::Left, PointerDriver::Swipe::Right,
                                                  PointerDriver::Swipe::Down, PointerDriver::Swipe::Up};
      pointer_.SwipeFrom(PadPoint(), dirs[pick], swipePixels);
      ++swipes;
      ++dodges;
      busyUntil_ = now() + std::max(0.2f, hero->data->timeRoll) + 0.1f;
      return;
    }
  }
  if (!sense_.target) return;
  // Three or more monsters within arm's reach: roll to the side with the fewest rather than
  // trade blows with all of them (now and then: a crowd that follows is fought).
  constexpr float kCrowdRadius = 2.5f, kCrowdRollPause = 3.f;
  if (const int crowd = sense_.Crowd(here, kCrowdRadius); crowd >= 3 && now() >= nextCrowdRoll_) {
    using S = BattleSense::Step;
    const S steps[] = {S::Left, S::Right, S::Down};
    int pick = -1, fewest = crowd;
    for (int i = 0; i < 3; ++i) {
      if (sense_.StepStopped(steps[i])) continue;
      const glm::vec3 p = sense_.Predict(steps[i]);
      const int n = sense_.Crowd(p, kCrowdRadius);
      if (n < fewest && sense_.Threat(p) == 0.f) {
        fewest = n;
        pick = i;
      }
    }
    if (pick >= 0) {
      static const PointerDriver::Swipe dirs[] = {PointerDriver::Swipe::Left, PointerDriver::Swipe::Right,
                                                  PointerDriver::Swipe::Down};
      pointer_.SwipeFrom(PadPoint(), dirs[pick], swipePixels);
      ++swipes;
      busyUntil_ = now() + std::max(0.2f, hero->data->timeRoll) + 0.1f;
      nextCrowdRoll_ = now() + kCrowdRollPause;
      return;
    }
  }
  // A burrowed worm cannot be hit: swinging at it only wastes the moment it surfaces.
  if (sense_.target->isHiding) return;
  // Arena geometry between the hero and its target: roll round it first.
  const float reach = hero->rangeAttackWithMonter;
  const float dist = glm::distance(glm::vec2(here.x, here.z),
                                   glm::vec2(sense_.target->transform()->position().x, sense_.target->transform()->position().z));
  if (dist > reach && sense_.Blocked(here)) {
    using S = BattleSense::Step;
    const glm::vec3 l = sense_.Predict(S::Left), r = sense_.Predict(S::Right);
    const bool lOk = !sense_.StepStopped(S::Left), rOk = !sense_.StepStopped(S::Right);
    bool goLeft = (sense_.Blocked(l) == sense_.Blocked(r)) ? (sense_.Threat(l) < sense_.Threat(r) || (sense_.Threat(l) == sense_.Threat(r) && rollLeft_))
                                                           : !sense_.Blocked(l);
    if (lOk != rOk) goLeft = lOk;
    pointer_.SwipeFrom(PadPoint(), goLeft ? PointerDriver::Swipe::Left : PointerDriver::Swipe::Right, swipePixels);
    ++swipes;
    if (sense_.Blocked(l) && sense_.Blocked(r)) rollLeft_ = !rollLeft_;
    busyUntil_ = now() + std::max(0.2f, hero->data->timeRoll) + 0.1f;
    return;
  }
  // Strike, or dash into reach, unless the dash would end inside a telegraph or run into a
  // homing shot (it is side-stepped when it gives up, not met head-on).
  if (!pressing && sense_.Threat(sense_.PredictDash()) > 0.f && threat == 0.f) return;
  if (!pressing && dist > reach && sense_.homingShots > 0) return;
  pointer_.Tap(PadPoint());
  ++taps;
  busyUntil_ = now() + 0.12f;
}
