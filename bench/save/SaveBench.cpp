// Cost of one save of a realistic player record (serialise, store, flush to disk):
// median and 99th percentile over many saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/io/SettingsStore.h"
#include "game/core/GameData.h"

namespace {
UserData Realistic() {
  UserData u;
  u.gold = 123456.75;
  u.levelAtkDamage = 48;
  u.levelAtkSpeed = 31;
  u.levelCrit = 22;
  u.levelHp = 40;
  u.levelCampaginComplete = 57;
  u.listIdSkins = {0, 1, 2, 4, 7};
  u.listIdHammers = {5, 1, 3};
  u.listIdSwords = {5, 0};
  u.listIdGlove = {5, 2, 4};
  for (int i = 0; i < 9; ++i) u.dicDoingVideoSkin[i] = i % 4;
  for (int i = 0; i < 6; ++i) u.dicDoingVideoHammer[i] = i % 3;
  u.listDataMissProcess = {{3, 12, false}, {8, 2, true}, {14, 40, false}};
  u.lastTimeReceiveRewardBonus = engine::DateTime::Now();
  u.timeCreateMisson = engine::DateTime::Now();
  u.isFistOpenApp = false;
  return u;
}

void BM_SaveDataUser(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("ts_bench_save_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::SettingsStore::Main().Open((dir / "settings.db").string());
  GameData::userData = Realistic();
  std::vector<double> us;
  for (auto _ : state) {
    GameData::userData.gold += 1;
    auto t0 = std::chrono::steady_clock::now();
    GameData::SaveDataUser();
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["record_bytes"] = static_cast<double>(GameData::userData.ToJsonText().size());
  engine::SettingsStore::Main().Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveDataUser)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
