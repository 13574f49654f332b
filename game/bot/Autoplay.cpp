/*
 * Runs the game frame by frame with the autoplay bot in the player's seat and keeps a record of
 * each battle. PlayStages waits for the data hub and the Game scene, raises the save to the first
 * stage if asked, then loops: the bot acts, the engine ticks, and a BattleWatch compares the new
 * frame with the last one. The finish lambda turns the watch into a StageReport and moves the game
 * clock on. Stage progress is read back from GameData::userData on each pass, so the save itself
 * decides what is fought next and whether a battle was won. RunAutoplay wraps the run in an exit
 * code.
 */
#include "game/bot/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "engine/io/DateTime.h"
#include "engine/io/Log.h"
#include "engine/replay/Session.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Input.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/hero/Hero.h"
#include "game/monsters/MonsterBase.h"
#include "game/services/DesktopAdNetwork.h"

namespace {

// Follows one battle from its start to the next home screen.
struct BattleWatch {
  bool active = false;
  bool ended = false;  // the end screen has been shown
  double startTime = 0.0, endTime = 0.0;
  bool wasDead = false, wasRevived = false;
  float lastHp = -1.f;  // the hero's hit points last frame (-1: no hero seen yet)
  StageReport r;

  // Assigning a fresh BattleWatch first clears the flags and lastHp of the previous battle, so
  // nothing carries over.
  void Begin(int stage, int dodges) {
    *this = BattleWatch();
    active = true;
    startTime = engine::Time::time;
    const UserData& u = GameData::userData;
    r.stage = stage;
    r.goldBefore = u.gold;
    r.levelAtk = u.levelAtkDamage;
    r.levelAtkSpeed = u.levelAtkSpeed;
    r.levelCrit = u.levelCrit;
    r.levelHp = u.levelHp;
    // The bot's dodge counter runs over the whole run. Starting from its negative and adding the
    // new total in finish leaves this battle's share: 12 before and 17 after give -12 + 17 = 5.
    r.dodges = -dodges;
  }
  // Expects to run once per frame after the tick. Deaths and revives are counted where a flag
  // turns from false to true, so a hero who lies dead for many frames counts once.
  void Observe() {
    auto& eng = engine::Engine::Instance();
    if (Hero* h = eng.FindObjectOfType<Hero>()) {
      if (h->isDead && !wasDead) ++r.deaths;
      if (h->isRevived && !wasRevived) ++r.revives;
      wasDead = h->isDead;
      wasRevived = h->isRevived;
      // A full bar above zero is needed because the loss is divided by it.
      if (h->data && h->data->hpMax > 0.f) {
        // A revive or a heal raises the bar: only the drops count.
        if (lastHp >= 0.f && h->data->hp < lastHp) {
          ++r.blows;
          // Hit points below zero are cut to 0, so a drop from 30 to -20 on a bar of 100 adds 0.3,
          // not 0.5.
          r.barsLost += (lastHp - std::max(0.f, h->data->hp)) / h->data->hpMax;
        }
        lastHp = std::max(0.f, h->data->hp);
      }
    }
    for (auto* m : eng.FindObjectsOfType<MonsterBase>()) {
      // rfind with position 0 is a "starts with" test; other monsters and other states are passed
      // over.
      if (m->monterType != MonsterType::Boss || m->curState.rfind("attack", 0) != 0) continue;
      const std::string skill = m->curState.substr(0, 7);  // "attack1".."attack3"
      if (std::find(r.bossSkills.begin(), r.bossSkills.end(), skill) == r.bossSkills.end()) r.bossSkills.push_back(skill);
    }
  }
};

}  // namespace

engine::Json AutoplayReport::ToJson() const {
  // Starts as an array so that a run without battles still writes an empty list.
  engine::Json stagesJson = engine::Json::array();
  for (const StageReport& s : stages) {
    stagesJson.push_back({{"stage", s.stage},
                          {"result", s.result},
                          {"gameTime", s.gameTime},
                          {"deaths", s.deaths},
                          {"revives", s.revives},
                          {"blows", s.blows},
                          {"barsLost", s.barsLost},
                          {"goldBefore", s.goldBefore},
                          {"goldAfter", s.goldAfter},
                          {"upgrades",
                           {{"atk", s.levelAtk}, {"atkSpeed", s.levelAtkSpeed}, {"crit", s.levelCrit}, {"hp", s.levelHp}}},
                          {"dodges", s.dodges},
                          {"bossSkills", s.bossSkills}});
  }
  return {{"stages", stagesJson}, {"won", won},         {"lost", lost},
          {"unfinished", unfinished}, {"highestStage", highestStage}, {"stopReason", stopReason},
          {"giftsClaimed", giftsClaimed}, {"missionsClaimed", missionsClaimed},
          {"hoursBetweenBattles", hoursBetweenBattles},
          {"wallSeconds", wallSeconds}};
}

// Blocks until the range is done, a limit is hit or the player quits. It expects o.dt above zero,
// which RunAutoplay checks before calling.
AutoplayReport PlayStages(const AutoplayOptions& o) {
  AutoplayReport report;
  const auto wallStart = std::chrono::steady_clock::now();
  // Ad cards close themselves as soon as they may, like a patient player.
  Vantor::DesktopAdNetwork::settings.autoClose = true;
  Vantor::DesktopAdNetwork::settings.rewardedSeconds = o.rewardedVideoSeconds;

  AutoplayBot bot;
  bot.policy = o.policy;
  auto& eng = engine::Engine::Instance();
  BattleWatch watch;
  // Set once the save has been raised to stageFrom, so that it happens at most once per run.
  bool forced = false;
  // No stage is -1, so the first battle always counts as try 1.
  int attempts = 0, lastStage = -1;
  const double maxSeconds = o.maxSecondsPerBattle;
  // Frames without a battle (boot, lobby, screens) are bounded too.
  long idleFrames = 0;
  // 120 seconds of game time, expressed in frames: about 3600 at the default dt of 1/30.
  const long maxIdleFrames = static_cast<long>(120.0 / o.dt);

  std::chrono::seconds clockOffset{0};
  // Closes the current battle. Call it only while watch.active is set, and once per battle,
  // because it adds to the totals and appends a report.
  auto finish = [&](const std::string& result) {
    watch.r.result = result;
    // Time spent on the end screen is left out; a battle that never reached it is timed up to now.
    watch.r.gameTime = (watch.ended ? watch.endTime : engine::Time::time) - watch.startTime;
    watch.r.goldAfter = GameData::userData.gold;
    watch.r.dodges += bot.dodges;
    if (result == "win") ++report.won;
    else if (result == "loss") ++report.lost;
    else ++report.unfinished;
    engine::log::Infof("autoplay: stage {} {} in {:.1f} s, deaths {}, gold {:.0f} -> {:.0f}", watch.r.stage, result,
                       watch.r.gameTime, watch.r.deaths, watch.r.goldBefore, watch.r.goldAfter);
    if (result == "win") report.highestStage = std::max(report.highestStage, watch.r.stage);
    if (o.progress) {
      const StageReport& s = watch.r;
      const char* word = result == "win" ? "won" : result == "loss" ? "lost" : "unfinished";
      o.progress(fmt::format("stage {}/{} {} in {:.0f} s (try {}), deaths {}, gold {:.0f} -> {:.0f}, levels {}/{}/{}/{}",
                             s.stage, o.stageTo, word, s.gameTime, attempts, s.deaths, s.goldBefore, s.goldAfter,
                             s.levelAtk, s.levelAtkSpeed, s.levelCrit, s.levelHp));
    }
    report.stages.push_back(watch.r);
    watch.active = false;
    if (o.hoursBetweenBattles > 0.0) {
      // The offset is a running total, since the setter is given the whole shift each time: with 8
      // hours per battle, the third one sets 24.
      clockOffset += std::chrono::seconds(static_cast<long long>(o.hoursBetweenBattles * 3600.0));
      engine::DateTime::SetClockOffsetForTests(clockOffset);
    }
  };

  // The save is read when the data hub starts (in the splash). A run that starts further on
  // moves the save there before the game scene is built, so the battle's scene (and its
  // replay) starts from the record it plays with.
  auto traceBits = [&o] {
    // The test for a positive interval also keeps the modulo from dividing by zero.
    if (o.traceBitsEvery > 0 && engine::Time::frameCount % o.traceBitsEvery == 0)
      engine::log::Infof("bits frame {} {:016x}", engine::Time::frameCount, engine::replay::SceneBits());
    if (o.dumpBitsAt >= 0 && engine::Time::frameCount == o.dumpBitsAt) {
      std::string lines;
      engine::replay::SceneBits(&lines);
      engine::log::Infof("bits of frame {}:\n{}", engine::Time::frameCount, lines);
    }
  };
  // A frame without the bot, used only while the game is still starting.
  auto tick = [&] {
    eng.Tick(o.dt);
    if (o.afterFrame && !o.afterFrame()) engine::Application::Quit();
    traceBits();
  };
  auto hub = [&eng] { return eng.FindObjectOfType<GameData>(); };
  while (!engine::Application::quitRequested && !hub() && ++idleFrames < maxIdleFrames) tick();
  // With 4 stages completed and stageFrom 10, 5 < 10 holds, so the count becomes 9 and stage 10 is
  // next. A save already at stageFrom or further is left as it is.
  if (o.startAtStageFrom && hub() && eng.activeSceneName() != "Game" &&
      GameData::userData.levelCampaginComplete + 1 < o.stageFrom) {
    GameData::userData.levelCampaginComplete = o.stageFrom - 1;
    hub()->isTutorial = false;
    GameData::SaveDataUser();
    forced = true;
    engine::log::Infof("autoplay: starting at stage {}", o.stageFrom);
  }
  // idleFrames is not reset before this wait, so both start-up waits share one budget.
  while (!engine::Application::quitRequested && !(eng.activeSceneName() == "Game" && GameData::Exists()) &&
         ++idleFrames < maxIdleFrames)
    tick();
  idleFrames = 0;

  while (!engine::Application::quitRequested) {
    // Read anew each pass: a win raises the completed count and moves this on, a loss leaves it
    // where it was.
    const int nextStage = GameData::userData.levelCampaginComplete + 1;
    const bool inBattle = GamePlayController::_state == GameState::PLAYING;
    // Between battles: stop when the range is done or a stage failed too often.
    if (!watch.active && !inBattle) {
      if (nextStage > o.stageTo) {
        if (report.stages.empty()) {
          engine::log::Warnf("autoplay: the save has completed stage {}, past the range {}-{}", nextStage - 1,
                             o.stageFrom, o.stageTo);
          report.stopReason = fmt::format("the save has already completed stage {}", nextStage - 1);
        } else {
          report.stopReason = fmt::format("every stage up to {} was won", o.stageTo);
        }
        break;
      }
      // Covers a run whose save was not raised during start-up, for example because the Game scene
      // was already active.
      if (!forced && o.startAtStageFrom && nextStage < o.stageFrom && GameData::Exists()) {
        GameData::userData.levelCampaginComplete = o.stageFrom - 1;
        GameData::SaveDataUser();
        forced = true;
        engine::log::Infof("autoplay: starting at stage {}", o.stageFrom);
        // nextStage is out of date after the change, so the pass starts over.
        continue;
      }
      // Attempts belong to lastStage. With a limit of 3, a third loss leaves nextStage equal to
      // lastStage and ends the run, while a win on the third try moves nextStage on and play
      // continues.
      if (nextStage == lastStage && attempts >= o.maxAttemptsPerStage) {
        report.stopReason = fmt::format("stage {} was lost {} time{} in a row", nextStage, attempts, attempts == 1 ? "" : "s");
        break;
      }
      // Counts only frames between battles and is reset when one begins, so each gap gets the full
      // budget.
      if (++idleFrames > maxIdleFrames) {
        engine::log::Errorf("autoplay: no battle started within {:.0f} s", 120.0);
        report.stopReason = "no battle started within 120 s";
        break;
      }
    }
    // The bot acts before the tick, and the watch below looks at the state the tick leaves behind.
    bot.Frame();
    eng.Tick(o.dt);
    if (o.afterFrame && !o.afterFrame()) engine::Application::Quit();
    traceBits();
    // True on about one frame per interval, the first after each multiple of it. Unscaled time
    // keeps the trace going while timeScale is 0.
    if (o.traceEverySeconds > 0.f && std::fmod(engine::Time::unscaledTime, o.traceEverySeconds) < o.dt) {
      Hero* h = eng.FindObjectOfType<Hero>();
      int live = 0;
      for (auto* m : eng.FindObjectsOfType<MonsterBase>()) live += m->isLive;
      std::string extra = fmt::format(" timeScale={}", engine::Time::timeScale);
      // Stays null without a hero, without a target or when the target is not a MonsterBase; the
      // details are then left out.
      if (auto* t = h ? dynamic_cast<MonsterBase*>(h->monsterTarget.get()) : nullptr) {
        extra += fmt::format(" targetHp={:.0f} dist={:.2f} reach={:.2f} targetState={} heroAnim={}", t->hp,
                            glm::distance(t->transform()->position(), h->transform()->position()), h->rangeAttackWithMonter,
                            t->curState, h->nameAnimCurrent);
        extra += fmt::format(" mspeed={} mpos=({:.2f},{:.2f},{:.2f}) dir=({:.2f},{:.2f}) dvkc={} hpos=({:.2f},{:.2f})", t->_data.moveSpeed,
                             t->transform()->position().x, t->transform()->position().y, t->transform()->position().z,
                             t->direction.x, t->direction.z, t->_data.dvkc, h->transform()->position().x, h->transform()->position().z);
      }
      engine::log::Infof("autoplay trace t={:.1f} scene={} screen={} state={} taps={} swipes={} hero={} hp={:.0f} target={} live={}{}",
                         engine::Time::unscaledTime, eng.activeSceneName(), static_cast<int>(bot.screen()),
                         static_cast<int>(GamePlayController::_state), bot.taps, bot.swipes, h ? "yes" : "no",
                         h && h->data ? h->data->hp : -1.f, h && h->monsterTarget ? "yes" : "no", live, extra);
    }

    if (!watch.active && GamePlayController::_state == GameState::PLAYING) {
      GamePlayController* gc = GamePlayController::Instance();
      const int stage = gc ? gc->idStageLoad : nextStage;
      // Meeting the same stage again means the last try did not win it; a different stage starts
      // over at 1.
      attempts = stage == lastStage ? attempts + 1 : 1;
      lastStage = stage;
      watch.Begin(stage, bot.dodges);
      // Makes the bot use the retry reaction range of its policy from its next frame on.
      bot.retrying = attempts > 1;
      idleFrames = 0;
    }
    if (watch.active) {
      watch.Observe();
      // Latches on the first frame the bot reports the end screen, so endTime is not pushed back
      // while the screen stays up.
      if (!watch.ended && bot.screen() == AutoplayBot::Screen::Endgame) {
        watch.ended = true;
        watch.endTime = engine::Time::time;
      }
      // The battle ends with the end screen's reload back to the home screen.
      if (watch.ended && GamePlayController::_state != GameState::PLAYING) {
        // A win shows in the save: for stage 7 the completed count has reached 7, after a loss it
        // is still 6.
        const bool won = GameData::userData.levelCampaginComplete >= watch.r.stage;
        finish(won ? "win" : "loss");
      } else if (engine::Time::time - watch.startTime > maxSeconds) {
        // finish clears watch.active, so the call after the loop does not report this battle a
        // second time.
        finish("unfinished");
        report.stopReason = fmt::format("a battle of stage {} ran past {:.0f} s", watch.r.stage, maxSeconds);
        break;
      }
    }
  }
  // Reached with a battle still open when the player quits in the middle of it.
  if (watch.active) finish("unfinished");
  // Every break above sets a reason, so an empty one means that the loop ended through
  // quitRequested.
  if (report.stopReason.empty()) report.stopReason = "the player quit";
  if (o.hoursBetweenBattles > 0.0) engine::DateTime::SetClockOffsetForTests(std::chrono::seconds(0));
  report.hoursBetweenBattles = o.hoursBetweenBattles;
  // The labels must match those AutoplayBot passes to Click; renaming one there would leave its
  // count at 0.
  for (const std::string& c : bot.clicks) {
    report.giftsClaimed += c == "home/btCountDown";
    report.missionsClaimed += c == "ui_mission/btClaim";
  }
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (o.progress)
    o.progress(fmt::format("stopped: {}; highest stage won {}; {} won, {} lost, {} unfinished, {:.1f} s", report.stopReason,
                           report.highestStage, report.won, report.lost, report.unfinished, report.wallSeconds));
  if (!o.reportFile.empty()) {
    std::ofstream out(o.reportFile);
    out << report.ToJson().dump(2) << "\n";
    // Testing the stream after the write also catches a file that could not be opened.
    if (!out) engine::log::Errorf("autoplay: cannot write the report {}", o.reportFile);
  }
  return report;
}

// Leaves the options untouched on failure, as both ends are parsed into locals first.
bool ParseStageRange(const std::string& text, AutoplayOptions& o, std::string& error) {
  auto number = [](const std::string& s, int& out) {
    // At most six characters, so stoi cannot overflow; signs and spaces fail the digit test below.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return out >= 1 && out <= 100000;
  };
  // Splits at the first dash: "7" gives 7 to 7 and "3-9" gives 3 to 9, while "-5" has an empty
  // first half and "1-2-3" a second half with a dash, so both are refused.
  const size_t dash = text.find('-');
  int a = 0, b = 0;
  const bool ok = dash == std::string::npos ? number(text, a) && (b = a, true)
                                            : number(text.substr(0, dash), a) && number(text.substr(dash + 1), b);
  if (!ok || b < a) {
    error = "--stages wants A-B with 1 <= A <= B (for example 1-30), not '" + text + "'";
    return false;
  }
  o.stageFrom = a;
  o.stageTo = b;
  return true;
}

int RunAutoplay(const AutoplayOptions& o) {
  // Options may be filled in without ParseStageRange, so the range is checked again here.
  if (o.stageFrom < 1 || o.stageTo < o.stageFrom || o.dt <= 0.f) {
    engine::log::Errorf("autoplay: bad stage range {}-{}", o.stageFrom, o.stageTo);
    return 2;
  }
  AutoplayReport r = PlayStages(o);
  if (!o.reportFile.empty()) {
    std::ifstream check(o.reportFile);
    if (!check) return 2;
  }
  // Both ends count: 5 to 8 asks for four wins.
  const int wanted = o.stageTo - o.stageFrom + 1;
  int wonInRange = 0;
  for (const auto& s : r.stages)
    if (s.result == "win" && s.stage >= o.stageFrom && s.stage <= o.stageTo) ++wonInRange;
  // Only wins from this run count. For a range of 1 to 10 on a save with 4 stages completed, at
  // most six can be won, so the result is 1.
  return wonInRange >= wanted ? 0 : 1;
}
