// A battle of 90 s of game time, played by the bot headless at the game's frame time and
// recorded as the game records every battle; then replayed headless in a fresh world, a few
// times. Prints the file size and the replay's wall time beside their goals.
//   bench_replay [repetitions=3] [frame time=1/60]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/battle/GamePlayController.h"
#include "game/bot/AutoplayBot.h"
#include "game/core/GameData.h"
#include "game/replay/BattleRecorder.h"
#include "game/replay/BattleReplay.h"
#include "game/services/DesktopAdNetwork.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
BootConfig Config(const std::string& save) {
  BootConfig c;
  c.dataDirs = DefaultDataDirs();
  c.saveDir = save;
  c.headless = true;
  c.seed = 90;
  c.logLevel = "error";
  c.logToFile = false;
  c.settings["serverAddress"] = "";
  return c;
}
}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const float dt = argc > 2 ? std::stof(argv[2]) : 1.f / 60.f;
  const fs::path dir = fs::temp_directory_path() / ("ts_bench_replay_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string file = (dir / "battle.tsr").string();
  std::string error;

  // Record: a hero strong enough to last, on a stage long enough, cut after 90 s of battle.
  Vantor::DesktopAdNetwork::settings.autoClose = true;
  Vantor::DesktopAdNetwork::settings.rewardedSeconds = 1.f;
  if (!Boot(Config((dir / "save").string()), error)) {
    std::fprintf(stderr, "bench_replay: %s\n", error.c_str());
    return 1;
  }
  RecordOptions rec;
  rec.saveDir = (dir / "save").string();
  rec.file = file;
  BattleRecorder::Instance().Install(rec);
  auto& eng = engine::Engine::Instance();
  GameData* hub = nullptr;
  for (int i = 0; i < 600 && !(hub = eng.FindObjectOfType<GameData>()); ++i) eng.Tick(dt);
  if (!hub) return 1;
  UserData& u = GameData::userData;
  u.levelCampaginComplete = 18;  // stage 19: many turns
  u.levelHp = 60;
  hub->isTutorial = false;
  GameData::SaveDataUser();
  AutoplayBot bot;
  bot.policy.buyUpgrades = false;
  double battle = 0;
  for (long i = 0; i < 60L * 60 * 10 && battle < 90.0; ++i) {
    bot.Frame();
    eng.Tick(dt);
    if (GamePlayController::_state == GameState::PLAYING) battle += engine::Time::deltaTime;
  }
  Shutdown();
  if (!fs::exists(file)) {
    std::fprintf(stderr, "bench_replay: no replay was written\n");
    return 1;
  }
  const double kb = fs::file_size(file) / 1024.0;

  // Replay: boot a fresh world each time (not counted in the frames' figure), then every frame.
  std::vector<double> framesWall, totalWall;
  bool allOk = true;
  uint64_t frames = 0;
  for (int r = 0; r < reps; ++r) {
    const auto t0 = Clock::now();
    engine::Resources::SetRoots(DefaultDataDirs());
    engine::replay::ReplayData data;
    const std::string save = (dir / ("replay" + std::to_string(r))).string();
    if (!BattleReplay::Load(file, data, error) || !BattleReplay::PrepareSave(data, save, error)) {
      std::fprintf(stderr, "bench_replay: %s\n", error.c_str());
      return 1;
    }
    frames = data.frameCount;
    BattleReplay replay;
    replay.Install(std::move(data));
    GameData::userData = UserData();
    if (!Boot(Config(save), error) || !replay.RunUpToStart()) return 1;
    const auto t1 = Clock::now();
    while (replay.Step()) {
    }
    allOk = allOk && replay.Finish().ok;
    const auto t2 = Clock::now();
    if (r == 0) std::printf("%s\n", replay.Describe().c_str());
    replay.Uninstall();
    Shutdown();
    framesWall.push_back(std::chrono::duration<double>(t2 - t1).count());
    totalWall.push_back(std::chrono::duration<double>(t2 - t0).count());
  }
  std::sort(framesWall.begin(), framesWall.end());
  std::sort(totalWall.begin(), totalWall.end());
  fs::remove_all(dir);
  std::printf("recorded: %.1f s of battle at %.4f s a frame, %llu frames with the lobby before it\n", battle, dt,
              static_cast<unsigned long long>(frames));
  std::printf("FIGURE %-44s %10.3f s   goal < 0.2 s (median of %d)%s\n", "replay of a 90 s battle, headless",
              framesWall[framesWall.size() / 2], reps, allOk ? "" : " (DIVERGED)");
  std::printf("FIGURE %-44s %10.3f s   (with the boot and splash)\n", "  the same, boot included",
              totalWall[totalWall.size() / 2]);
  std::printf("FIGURE %-44s %10.1f KB  goal < 20 KB\n", "replay file of a 90 s battle", kb);
  return allOk ? 0 : 1;
}
