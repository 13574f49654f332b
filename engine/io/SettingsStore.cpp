#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include "engine/io/Log.h"

namespace engine {
namespace {
// Type tags stored beside each value.
enum Tag { kString = 0, kInt = 1, kFloat = 2 };

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
};
}  // namespace

SettingsStore::~SettingsStore() { Close(); }

SettingsStore& SettingsStore::Main() {
  static SettingsStore store;
  return store;
}

bool SettingsStore::Open(const std::string& file) {
  Close();
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    log::Errorf("settings store: cannot open {}: {}", file, db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL keeps the last committed state readable after a crash at any point of a write.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB);";
  char* err = nullptr;
  if (sqlite3_exec(db_, setup, nullptr, nullptr, &err) != SQLITE_OK) {
    log::Errorf("settings store: cannot prepare {}: {}", file, err ? err : "?");
    sqlite3_free(err);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

void SettingsStore::Close() {
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

std::optional<SettingsStore::Value> SettingsStore::Read(const std::string& key) {
  auto it = pending_.find(key);
  if (it != pending_.end()) {
    if (std::holds_alternative<std::monostate>(it->second)) return std::nullopt;
    return it->second;
  }
  if (pendingDeleteAll_ || !db_) return std::nullopt;
  Stmt q(db_, "SELECT type, value FROM prefs WHERE key = ?1");
  if (!q.s) return std::nullopt;
  sqlite3_bind_text(q.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(q.s) != SQLITE_ROW) return std::nullopt;
  int type = sqlite3_column_int(q.s, 0);
  switch (type) {
    case kInt: return Value{sqlite3_column_int(q.s, 1)};
    case kFloat: return Value{static_cast<float>(sqlite3_column_double(q.s, 1))};
    default: {
      const void* blob = sqlite3_column_blob(q.s, 1);
      int n = sqlite3_column_bytes(q.s, 1);
      return Value{std::string(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(n))};
    }
  }
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) {
  auto v = Read(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return def;
}
int SettingsStore::GetInt(const std::string& key, int def) {
  auto v = Read(key);
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return def;
}
float SettingsStore::GetFloat(const std::string& key, float def) {
  auto v = Read(key);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return def;
}
void SettingsStore::SetString(const std::string& key, const std::string& value) { pending_[key] = value; }
void SettingsStore::SetInt(const std::string& key, int value) { pending_[key] = value; }
void SettingsStore::SetFloat(const std::string& key, float value) { pending_[key] = value; }
bool SettingsStore::HasKey(const std::string& key) { return Read(key).has_value(); }
void SettingsStore::DeleteKey(const std::string& key) { pending_[key] = std::monostate{}; }
void SettingsStore::DeleteAll() {
  pending_.clear();
  pendingDeleteAll_ = true;
}

bool SettingsStore::Save() {
  if (!db_) return false;
  if (pending_.empty() && !pendingDeleteAll_) return true;
  auto fail = [&](const char* what) {
    log::Errorf("settings store: {} failed: {}", what, sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
  if (pendingDeleteAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("clear");
  {
    Stmt put(db_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Stmt del(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!put.s || !del.s) return fail("prepare");
    for (const auto& [key, value] : pending_) {
      sqlite3_stmt* s = std::holds_alternative<std::monostate>(value) ? del.s : put.s;
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (auto* str = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_blob(s, 3, str->data(), static_cast<int>(str->size()), SQLITE_STATIC);
      } else if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int(s, 3, *i);
      } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_double(s, 3, *f);
      }
      if (sqlite3_step(s) != SQLITE_DONE) return fail("write");
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
  pending_.clear();
  pendingDeleteAll_ = false;
  return true;
}

}  // namespace engine
