#pragma once
// Records every battle: from the load of the scene "Game" that leads to it (the lobby, the
// weapon choice) to the reload after its end screen, as a replay file. With a file named on
// the command line the battles go there; otherwise the last few are kept in the save folder.
// When the game fails (an exception in a component, a fatal signal) the battle so far is kept
// beside the log as a bug report.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/replay/Session.h"
#include "engine/scene/Engine.h"

struct RecordOptions {
  std::string saveDir;  // replays/ and bug-reports/ go here
  std::string logFile;  // the log to keep with a bug report (default: saveDir/turnstrike.log)
  std::string file;     // --record FILE: the first battle; later ones FILE-2, FILE-3, ...
  int keep = 20;        // battles kept in saveDir/replays
  int digestEvery = 30; // frames between digests
  std::string seed;     // the --seed of the run, for the header ("" when none)
};

class BattleRecorder : public engine::FrameObserver {
 public:
  static BattleRecorder& Instance();

  void Install(const RecordOptions& options);
  // Writes the battle under way (if one started) and stops observing.
  void Uninstall();
  bool installed() const { return installed_; }

  // Keeps the battle so far and the log in saveDir/bug-reports/<time>/; returns the folder
  // ("" when no battle is being recorded). Also the target of the exception hook.
  std::string KeepBugReport(const std::string& reason);
  // Files written so far in this run, oldest first.
  const std::vector<std::string>& written() const { return written_; }

  // For the fatal-signal handler: the replay so far, with write(2) only.
  void WriteCrashReplay(int fd) const;

  void FrameInput(float dt) override;
  void SceneWillBuild(const std::string& scene) override;
  bool AppEvent(int kind, bool value) override;

  // What the game contributes to the header: the player's record and everything else a
  // replay must start from.
  static engine::Json GameHeader();
  // The world's digest with the player's progress mixed in.
  static uint64_t Digest();
  // A digest of the game's data files (*.json under the data folders).
  static std::string DataDigest();

 private:
  void StopAndWrite();
  std::string NextPath(int stage);
  void Prune();
  void PrepareCrashPath();
  std::string LogFile() const;

  RecordOptions options_;
  engine::replay::FrameRecorder recorder_;
  bool installed_ = false;
  bool battle_ = false;  // GameStart happened in this recording
  bool reported_ = false;  // a bug report was kept for this recording
  engine::Json header_;
  int count_ = 0;
  std::vector<std::string> written_;
};
