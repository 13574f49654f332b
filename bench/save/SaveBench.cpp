// Cost of one save of a realistic player record (serialise, store, flush to disk) beside the
// least any save can cost: a bare one-row SQLite commit of the same bytes with the same
// journal and sync settings, timed interleaved with it in the same run so both see the same
// disk. One row per setting: the store's choice (WAL, synchronous=FULL: durable at commit),
// the former WAL + NORMAL (the last commits may vanish on power loss) and a rollback journal
// with FULL.
//   bench_save [iterations=1000]  (other arguments are ignored; the folder is $TMPDIR)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The bare commit: one prepared upsert of one row between BEGIN and COMMIT.
struct BareCommit {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  BareCommit(const std::string& file, const engine::SettingsStore::Options& o) {
    sqlite3_open(file.c_str(), &db);
    std::string setup = std::string("PRAGMA journal_mode=") + (o.wal ? "WAL" : "DELETE") +
                        ";PRAGMA synchronous=" + (o.durableCommit ? "FULL" : "NORMAL") +
                        ";PRAGMA wal_autocheckpoint=" + std::to_string(o.checkpointPages) +
                        ";CREATE TABLE IF NOT EXISTS t(k INTEGER PRIMARY KEY, v BLOB);";
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t(k, v) VALUES(1, ?1)", -1, &put, nullptr);
  }
  ~BareCommit() {
    sqlite3_finalize(put);
    sqlite3_close(db);
  }
  bool Commit(const std::string& bytes) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_reset(put);
    sqlite3_bind_blob(put, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    bool ok = sqlite3_step(put) == SQLITE_DONE;
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * p))];
}

template <class F>
double Micros(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main(int argc, char** argv) {
  int iterations = 1000;
  if (argc > 1 && argv[1][0] != '-') iterations = std::max(10, std::atoi(argv[1]));
  struct Setting {
    const char* name;
    engine::SettingsStore::Options options;
  } settings[] = {
      {"WAL, FULL (chosen)", {true, true, 1000}},
      {"WAL, FULL, checkpoint/100", {true, true, 100}},
      {"WAL, NORMAL (before)", {false, true, 1000}},
      {"rollback journal, FULL", {true, false, 1000}},
  };
  auto dir = std::filesystem::temp_directory_path() / ("ts_bench_save_" + std::to_string(getpid()));
  std::printf("%d saves of a %zu-byte record, interleaved with bare one-row commits (microseconds)\n", iterations,
              Realistic().ToJsonText().size());
  std::printf("%-28s %12s %10s %12s %10s %8s\n", "journal, sync", "save median", "save p99", "bare median",
              "bare p99", "ratio");
  int failures = 0;
  for (const auto& s : settings) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& store = engine::SettingsStore::Main();
    if (!store.Open((dir / "settings.db").string(), s.options)) return 1;
    BareCommit bare((dir / "bare.db").string(), s.options);
    GameData::userData = Realistic();
    std::vector<double> save, plain;
    for (int i = 0; i < iterations; ++i) {
      GameData::userData.gold += 1;
      const std::string bytes = GameData::userData.ToJsonText();
      // Alternate which goes first, so neither always follows the other's sync.
      auto one = [&] { save.push_back(Micros([&] { failures += !GameData::SaveDataUser(); })); };
      auto two = [&] { plain.push_back(Micros([&] { failures += !bare.Commit(bytes); })); };
      if (i % 2) {
        one();
        two();
      } else {
        two();
        one();
      }
    }
    store.Close();
    double sm = Percentile(save, 0.5), bm = Percentile(plain, 0.5);
    std::printf("%-28s %12.1f %10.1f %12.1f %10.1f %7.2fx\n", s.name, sm, Percentile(save, 0.99), bm,
                Percentile(plain, 0.99), sm / bm);
  }
  std::filesystem::remove_all(dir);
  if (failures) std::printf("%d commits failed\n", failures);
  return failures ? 1 : 0;
}
