#pragma once
// The persistent key-value settings store: a SQLite database in the save folder.
// Writes are buffered in memory; Save() commits them all in one transaction, so a crash
// leaves either the old or the new value of every key, never half of a record.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class SettingsStore {
 public:
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating if needed) the database file. Returns false with a logged error when it
  // cannot; the store then keeps values in memory only.
  bool Open(const std::string& file);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  std::string GetString(const std::string& key, const std::string& def = "");
  int GetInt(const std::string& key, int def = 0);
  float GetFloat(const std::string& key, float def = 0.f);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits every buffered change in one transaction. False (logged) if the commit failed;
  // the changes then stay buffered for the next Save.
  bool Save();

  // The store the game uses (opened by the application at start).
  static SettingsStore& Main();

 private:
  using Value = std::variant<std::monostate, std::string, int, float>;  // monostate = deleted
  std::optional<Value> Read(const std::string& key);
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> pending_;
  bool pendingDeleteAll_ = false;
};

}  // namespace engine
