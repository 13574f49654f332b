#pragma once
// Plays stages A..B through the real lobby and screens with the autoplay bot, from the save
// the game has loaded, and reports each battle. The game must already be booted (the app's
// Boot) and its first scene requested; this only drives frames and the bot.
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/bot/AutoplayBot.h"

struct AutoplayOptions {
  int stageFrom = 1;
  int stageTo = 1;
  std::string reportFile;        // JSON report; none when empty
  float dt = 1.f / 30.f;         // seconds of game time per frame
  double maxSecondsPerBattle = 900.0;  // a battle that runs longer is abandoned
  int maxAttemptsPerStage = 3;   // a lost stage is fought again, up to this many times
  // When the save has not yet reached stageFrom, the run starts there anyway (the completed
  // stage count of the save is raised to stageFrom - 1 before the first battle).
  bool startAtStageFrom = true;
  AutoplayPolicy policy;
  // Length of a rewarded video in the desktop ad network during the run. The revive offer's
  // own countdown keeps running while its video plays, so a video as long as the offer's
  // time limit (both 5 s as shipped) could never revive; the run uses short videos.
  float rewardedVideoSeconds = 1.f;
  float traceEverySeconds = 0.f;  // > 0: log what the bot sees this often (game time)
  // Comparing two builds (CPUs, compilers): the exact bits of the world every N frames, and
  // every object's at one frame (engine::replay::SceneBits). 0 / -1: none.
  int traceBitsEvery = 0;
  int dumpBitsAt = -1;
  // A player who comes back later: after every battle the game's clock moves on this many
  // hours (the timed gift refills with it). 0: the run keeps the real clock.
  double hoursBetweenBattles = 0.0;
  // Called after every frame (the app shows it in its window); returning false ends the run
  // as if the player had quit. None: frames are not shown.
  std::function<bool()> afterFrame;
  // One line per finished battle and one on stopping, for a person watching the run
  // ("stage 12/50 won in 64 s, ..."); none when empty. The command prints them on stdout.
  std::function<void(const std::string&)> progress;
};

struct StageReport {
  int stage = 0;
  std::string result;  // "win", "loss" or "unfinished"
  double gameTime = 0.0;  // seconds of battle, from the start to the end screen
  int deaths = 0;
  int revives = 0;
  int blows = 0;          // times the hero's hit points went down
  double barsLost = 0.0;  // hit points lost over the hero's full bar (2.5: two and a half bars)
  double goldBefore = 0.0, goldAfter = 0.0;
  int levelAtk = 1, levelAtkSpeed = 1, levelCrit = 1, levelHp = 1;  // when the battle started
  int dodges = 0;
  std::vector<std::string> bossSkills;  // attack animations a boss played, in order of first use
};

struct AutoplayReport {
  std::vector<StageReport> stages;
  int won = 0, lost = 0, unfinished = 0;
  int highestStage = 0;    // the highest stage won in the run (0: none)
  int giftsClaimed = 0, missionsClaimed = 0;
  double hoursBetweenBattles = 0.0;  // the clock moved on this much after each battle
  std::string stopReason;  // why the run ended, in words
  double wallSeconds = 0.0;
  engine::Json ToJson() const;
};

// Reads "A-B" (or a single "A") of the command line into options.stageFrom/stageTo; false
// with the reason in `error` for anything else (letters, a range that runs backwards,
// stage 0, numbers past 100000).
bool ParseStageRange(const std::string& text, AutoplayOptions& options, std::string& error);

// The run itself; the returned report is also written to options.reportFile when given.
AutoplayReport PlayStages(const AutoplayOptions& options);
// Command form: 0 when every stage of A..B was won, 1 when some were not, 2 on bad options
// or a report that could not be written.
int RunAutoplay(const AutoplayOptions& options);
