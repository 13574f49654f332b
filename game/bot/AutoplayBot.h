#pragma once
// The autoplay driver: plays the game through the pad's own gestures and the screens' own
// buttons, as a person would, and nothing else. Each frame it looks at the game (the hero,
// its target, what is telegraphed or flying, which screen is up) and pushes the pointer
// events of at most one gesture into engine::Input.
#include <cstdlib>
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "game/bot/BattleSense.h"
#include "game/bot/PointerDriver.h"

namespace engine {
class GameObject;
}
class MonsterBase;

struct AutoplayPolicy {
  bool fight = true;          // false: stand still and take the blows (to lose on purpose)
  bool takeRevive = true;     // accept the revive offer
  bool takePowerUps = true;   // take the power-up offers
  bool buyUpgrades = true;    // spend gold on the home screen before each battle
  bool pressPlay = true;      // start the next battle from the home screen
  int weapon = 0;             // 0 gloves, 1 katana, 2 hammer, -1 "no thanks" (random)
  bool watchEndVideo = false; // multiply the end-of-battle reward with a video
  bool claimRewards = true;   // open the timed gift and claim finished missions when they are due
  // A person's reaction time: each telegraph, damage box or shot is seen this many seconds
  // of game time after it shows, drawn per sighting from the range (0 and 0: at once).
  float reactionMin = 0.25f, reactionMax = 0.65f;
  // A stage fought again after a loss: the player has just seen its waves and telegraphs and
  // expects them: a simple reaction in place of a choice. Give it the first try's range for a
  // player who learns nothing from a loss.
  float retryReactionMin = 0.2f, retryReactionMax = 0.4f;
  unsigned reactionSeed = 1;  // the run's seed, so two runs of one seed react alike
};

class AutoplayBot {
 public:
  enum class Screen { None, Home, Prepare, Battle, PowerUp, Revive, Endgame, Gift, Missions };

  AutoplayPolicy policy;

  // Decides and pushes this frame's pointer events. Call once per frame before the engine
  // runs the frame.
  void Frame();

  Screen screen() const { return screen_; }
  // The battle now starting is a retry of the stage just lost (policy.retryReaction*).
  bool retrying = false;
  // What the bot did, for reports and tests.
  int taps = 0, swipes = 0, dodges = 0;
  std::vector<std::string> clicks;  // buttons pressed, in order ("ui_revive/btRevive")

 private:
  Screen Look();
  void PlayBattle();
  bool Click(engine::GameObject* button, const std::string& label);
  bool ClickIn(const std::string& screenKey, const std::string& button);
  // The screen was answered a while ago and is still up.
  bool Retrying(const std::string& screenKey) const;
  bool BuyOneUpgrade();
  // Home screen: the gift when it is ready, the missions screen when a mission is finished.
  bool ClaimDueRewards();
  void ClaimMissions();
  glm::vec2 PadPoint() const;
  float now() const;

  PointerDriver pointer_;
  BattleSense sense_;
  Screen screen_ = Screen::None;
  float busyUntil_ = 0.f;
  bool rollLeft_ = true;
  bool reactionSet_ = false;
  engine::Ref<engine::GameObject> answered_;  // the screen last answered, and when
  float answeredAt_ = -1e9f;
  float lastHp_ = 1e9f;
  float nextCrowdRoll_ = 0.f;  // unscaled seconds
  // A Ref, not a raw pointer: a monster made after this one died may get its address, and
  // must count as a new target however the heap reuses memory.
  engine::Ref<MonsterBase> lastTarget_;
  float lastTargetHp_ = 0.f, lastProgressAt_ = 0.f;
  bool debug_ = std::getenv("TS_BOT_DEBUG") != nullptr;  // way round an obstacle when both sides look alike  // unscaled seconds: wait for the last gesture to play out
};
