#pragma once
// The persistent key-value settings store: a SQLite database in the save folder.
// Writes are buffered in memory; Save() commits them all in one transaction, so a crash
// leaves either the old or the new value of every key, never half of a record, and a commit
// is on the disk when Save returns (synchronous=FULL on the write-ahead log).
// One store per file: Open takes an exclusive OS lock ("<file>.lock") held until Close, so a
// second copy of the game on the same folder cannot write its stale values over ours.
// A damaged file (not a database, malformed pages, a prefs table of another shape) is moved
// aside as "<file>.damaged-<local time>" and replaced by a fresh one holding every value that
// could still be read from it; repair() says what happened.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/FileLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  enum class OpenError { None, InUse, Failed };
  struct Options {
    bool durableCommit = true;  // synchronous=FULL; NORMAL may lose the last commits on power loss
    bool wal = true;            // write-ahead log; false uses a rollback journal
    int checkpointPages = 1000; // WAL pages between automatic checkpoints
  };
  struct Repair {
    std::string reason;                     // what was wrong with the file
    std::string keptAs;                     // the damaged file's new name ("" if it could not be moved)
    std::vector<std::string> salvagedKeys;  // the keys read back from it
    bool Salvaged(const std::string& key) const;
  };

  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating if needed) the database file, repairing a damaged one. False with a
  // logged error when it cannot (openError() says whether another process holds it); the
  // store then keeps values in memory only.
  bool Open(const std::string& file) { return Open(file, Options{}); }
  bool Open(const std::string& file, const Options& options);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  OpenError openError() const { return openError_; }
  const std::string& file() const { return file_; }

  // The last repair made by Open or Save, handed over once.
  std::optional<Repair> TakeRepair();

  std::string GetString(const std::string& key, const std::string& def = "");
  int GetInt(const std::string& key, int def = 0);
  float GetFloat(const std::string& key, float def = 0.f);
  // The stored value whatever its type (numbers as decimal text); none when absent. For
  // keeping an unreadable value aside before writing over it.
  std::optional<std::string> GetAsText(const std::string& key);
  bool HasString(const std::string& key);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits every buffered change in one transaction. False (logged) if the commit failed or
  // the file could not be opened; the changes then stay buffered for the next Save. A file
  // found damaged here is repaired and the commit retried once. A store never opened (or
  // closed) lives in memory only and has nothing to commit.
  bool Save();
  bool HasPendingChanges() const { return !pending_.empty() || pendingDeleteAll_; }

  // The store the game uses (opened by the application at start).
  static SettingsStore& Main();

 private:
  // A stored value; `unreadable` marks a row whose type tag or number does not fit.
  struct Unreadable {
    std::string text;
  };
  using Value = std::variant<std::monostate, std::string, int, float, Unreadable>;  // monostate = deleted
  enum class DbState { Ok, Damaged, Failed };
  std::optional<Value> Read(const std::string& key);
  DbState OpenDatabase(std::string& why);
  bool Prepare();
  void Finalize();
  bool RepairFile(const std::string& why);
  bool Commit(int& rc, std::string& error);
  void CloseDatabase();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  std::string file_;
  Options options_;
  FileLock lock_;
  OpenError openError_ = OpenError::None;
  std::optional<Repair> repair_;
  int failedSaves_ = 0;
  std::map<std::string, Value> pending_;
  bool pendingDeleteAll_ = false;
};

}  // namespace engine
