#pragma once
// Plays a recorded battle back: checks the file against this game, gives the game the
// recorded start (the player's record, remote values, the clock, the random stream) when the
// battle's scene is built, then feeds every frame and checks the world's digests as it goes.
// Ads answer what they answered in the recording; nothing reaches the outside world.
#include <memory>
#include <string>

#include "engine/replay/Session.h"
#include "engine/scene/Engine.h"

class BattleReplay : public engine::FrameObserver {
 public:
  // Reads and checks the file: format, checksum, header, and that it was recorded with this
  // game's data. False with the reason.
  static bool Load(const std::string& path, engine::replay::ReplayData& out, std::string& error);
  // Writes the recorded player's record into a new settings database in saveDir.
  static bool PrepareSave(const engine::replay::ReplayData& data, const std::string& saveDir, std::string& error);

  // Before Boot: takes over the frame observer and the ads.
  void Install(engine::replay::ReplayData data);
  void Uninstall();
  // Frames before the recording's first (boot, splash) at its frame time, until the battle's
  // scene is built. False when it never came.
  bool RunUpToStart();
  bool started() const { return started_; }
  // One recorded frame; false at the end or after a divergence.
  bool Step() { return player_.Step(); }
  const engine::replay::PlayResult& Finish() { return player_.Finish(); }
  const engine::replay::FramePlayer& player() const { return player_; }
  // Headless: everything as fast as it goes. 0 when the whole replay matched.
  int RunHeadless();
  // "replay of stage N: 1234 frames match (final digest ...)" or the divergence.
  std::string Describe() const;

  void FrameInput(float dt) override;
  void SceneWillBuild(const std::string& scene) override;
  bool AppEvent(int kind, bool value) override;

 private:
  void ApplyGameHeader();
  engine::replay::FramePlayer player_;
  bool started_ = false;
  uint64_t bootFrames_ = 0;
};
