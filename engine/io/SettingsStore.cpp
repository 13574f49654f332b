/*
 * Keeps settings in a SQLite table, with a memory buffer of changes in front of it. Setters and
 * deletes touch only the buffer, reads look there before the table, and Save replays the buffer in
 * one transaction, clearing it once that has committed. Open takes the file lock before it touches
 * the database. Damage found by Open or Save goes through the same repair, which moves the file
 * aside and copies readable rows into a fresh one. No mutex guards the buffer or the shared
 * prepared statements, so callers must not use one store from several threads at once.
 */
#include "engine/io/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/io/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
// Type tags stored beside each value.
enum Tag { kString = 0, kInt = 1, kFloat = 2 };

// A failed prepare leaves s null, which callers test, and finalizing null does nothing. The
// statement must go out of scope before its connection is closed, because sqlite3_close refuses
// while statements are open.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
};

// Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The shape Save and Read rely on; anything else (a view, other columns, no unique key) is
// a file we cannot use as it is.
bool PrefsHasOurShape(sqlite3* db, std::string& why) {
  Stmt kind(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
  if (!kind.s) {
    why = sqlite3_errmsg(db);
    return false;
  }
  int rc = sqlite3_step(kind.s);
  if (rc != SQLITE_ROW) {
    why = rc == SQLITE_DONE ? "no prefs table" : sqlite3_errmsg(db);
    return false;
  }
  std::string type = reinterpret_cast<const char*>(sqlite3_column_text(kind.s, 0));
  if (type != "table") {
    why = "prefs is a " + type + ", not a table";
    return false;
  }
  Stmt cols(db, "SELECT name, pk, \"notnull\" FROM pragma_table_info('prefs') ORDER BY cid");
  std::vector<std::string> names;
  bool keyIsPrimary = false;
  // If the prepare failed, names stays empty and the comparison below rejects the table.
  while (cols.s && sqlite3_step(cols.s) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(cols.s, 0)));
    if (names.back() == "key" && sqlite3_column_int(cols.s, 1) == 1) keyIsPrimary = true;
  }
  if (names != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary) {
    why = "the prefs table has another shape";
    return false;
  }
  return true;
}

std::string LocalStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Holds the value in each form it may be written back in; the type tag picks one during the
// repair.
struct Row {
  std::string key;
  int type;
  std::string blob;
  sqlite3_int64 i;
  double d;
};

// Every row that can still be read from a damaged file, through its own read-only connection
// (with the write-ahead log, which holds the newest commits). Stops at the first bad page.
std::vector<Row> SalvageRows(const std::string& file) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    Stmt q(db, "SELECT key, type, value FROM prefs");
    while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
      Row r;
      const unsigned char* k = sqlite3_column_text(q.s, 0);
      // SQLite allows NULL in a TEXT primary key; such a row has no name to restore it under.
      if (!k) continue;
      r.key.assign(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(q.s, 0)));
      r.type = sqlite3_column_int(q.s, 1);
      r.i = sqlite3_column_int64(q.s, 2);
      r.d = sqlite3_column_double(q.s, 2);
      const void* b = sqlite3_column_blob(q.s, 2);
      // The blob pointer is null for an empty or NULL value, and the length is then 0, so an empty
      // literal stands in for it.
      r.blob.assign(static_cast<const char*>(b ? b : ""), static_cast<size_t>(sqlite3_column_bytes(q.s, 2)));
      rows.push_back(std::move(r));
    }
  }
  // Also needed after a failed open, which usually still hands out a connection.
  sqlite3_close(db);
  return rows;
}
}  // namespace

bool SettingsStore::Repair::Salvaged(const std::string& key) const {
  for (auto& k : salvagedKeys)
    if (k == key) return true;
  return false;
}

SettingsStore::~SettingsStore() { Close(); }

SettingsStore& SettingsStore::Main() {
  static SettingsStore store;
  return store;
}

std::optional<SettingsStore::Repair> SettingsStore::TakeRepair() {
  auto r = std::move(repair_);
  // A moved-from optional still counts as holding a value, so without the reset a second call
  // would return an empty Repair.
  repair_.reset();
  return r;
}

SettingsStore::DbState SettingsStore::OpenDatabase(std::string& why) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // The handle is null only when SQLite could not allocate it; otherwise it carries the error
    // text.
    why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    CloseDatabase();
    return DbState::Failed;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL keeps the last committed state readable after a crash at any point of a write;
  // FULL syncs the log at every commit, so a commit also survives a power cut.
  std::string setup = std::string("PRAGMA journal_mode=") + (options_.wal ? "WAL" : "DELETE") +
                      ";PRAGMA synchronous=" + (options_.durableCommit ? "FULL" : "NORMAL") +
                      ";PRAGMA wal_autocheckpoint=" + std::to_string(options_.checkpointPages) +
                      ";CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB);";
  char* err = nullptr;
  rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    why = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    // Must be worked out before CloseDatabase, since the extended code is read from the
    // connection.
    bool damaged = IsDamage(rc) || IsDamage(sqlite3_extended_errcode(db_));
    CloseDatabase();
    return damaged ? DbState::Damaged : DbState::Failed;
  }
  // CREATE TABLE IF NOT EXISTS leaves an existing prefs table as it is, so its columns still have
  // to be checked.
  if (!PrefsHasOurShape(db_, why)) {
    CloseDatabase();
    return DbState::Damaged;
  }
  // A cheap look at every page: a malformed one would otherwise make every later save fail.
  std::string verdict;
  bool damaged = false;
  {
    // The enclosing block finalizes this statement before CloseDatabase can run below.
    Stmt check(db_, "PRAGMA quick_check(1)");
    rc = check.s ? sqlite3_step(check.s) : SQLITE_ERROR;
    if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
    // A healthy file also returns a row, "ok", and sets this flag; it is consulted only when the
    // verdict is something else. A failure such as a busy database gives no row and counts as
    // Failed, so the file is not moved aside for it.
    damaged = rc == SQLITE_ROW || IsDamage(rc) || IsDamage(sqlite3_extended_errcode(db_));
    if (verdict.empty()) verdict = sqlite3_errmsg(db_);
  }
  if (verdict != "ok") {
    why = verdict;
    CloseDatabase();
    return damaged ? DbState::Damaged : DbState::Failed;
  }
  return Prepare() ? DbState::Ok : DbState::Failed;
}

bool SettingsStore::Prepare() {
  auto prep = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  // The chain stops at the first failure; statements prepared before it stay in their members for
  // Finalize to release.
  return prep("SELECT type, value FROM prefs WHERE key = ?1", &get_) &&
         prep("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
              &put_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &del_);
}

void SettingsStore::Finalize() {
  // Goes through the members' addresses so that each is nulled, which makes a second call
  // harmless.
  for (sqlite3_stmt** s : {&get_, &put_, &del_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

void SettingsStore::CloseDatabase() {
  // Statements go first: sqlite3_close returns SQLITE_BUSY and keeps the connection open while any
  // remain.
  Finalize();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Discards changes still buffered from before, so Save first when switching files. file_ is set
// before anything can fail and stays set on failure; that is how Save tells a store that could not
// open, where it returns false, from one in memory only, where it returns true.
bool SettingsStore::Open(const std::string& file, const Options& options) {
  Close();
  file_ = file;
  options_ = options;
  openError_ = OpenError::None;
  pending_.clear();
  pendingDeleteAll_ = false;
  failedSaves_ = 0;
  std::string error;
  switch (lock_.Acquire(file + ".lock", &error)) {
    case FileLock::Result::Locked: break;
    case FileLock::Result::Busy:
      openError_ = OpenError::InUse;
      log::Errorf("settings store: {} is in use by another copy of the game", file);
      return false;
    case FileLock::Result::Failed:
      // A folder we cannot even create a file in will fail below with SQLite's own words.
      log::Warnf("settings store: cannot lock {}: {}", file, error);
      break;
  }
  std::string why;
  DbState state = OpenDatabase(why);
  if (state == DbState::Damaged) {
    log::Errorf("settings store: {} is damaged ({}); repairing it", file, why);
    // A successful repair has already reopened the database and prepared the statements, so
    // nothing is left to do.
    if (RepairFile(why)) return true;
    state = DbState::Failed;
    why = "the repair failed";
  }
  if (state == DbState::Failed) {
    log::Errorf("settings store: cannot open {}: {}", file, why);
    openError_ = OpenError::Failed;
    lock_.Release();
    return false;
  }
  return true;
}

// The order matters: close our connection, read the rows while the log still lies beside the file
// under its old name, then rename, and only then create the new database. If the rename fails, the
// damaged file stays in place and the store has no connection.
bool SettingsStore::RepairFile(const std::string& why) {
  CloseDatabase();
  Repair rep;
  rep.reason = why;
  std::vector<Row> rows = SalvageRows(file_);
  std::string kept = file_ + ".damaged-" + LocalStamp();
  std::error_code ec;
  // A second repair within the same second gets the suffix "-2", so an earlier kept file is not
  // overwritten.
  for (int n = 2; fs::exists(kept, ec); ++n) kept = file_ + ".damaged-" + LocalStamp() + "-" + std::to_string(n);
  fs::rename(file_, kept, ec);
  if (ec) {
    log::Errorf("settings store: cannot move the damaged {} aside: {}", file_, ec.message());
    return false;
  }
  rep.keptAs = kept;
  // The log and shared memory belong to the damaged file; a fresh database must not replay them.
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code e2;
    if (fs::exists(file_ + side, e2)) fs::rename(file_ + side, kept + side, e2);
  }
  std::string again;
  if (OpenDatabase(again) != DbState::Ok) {
    log::Errorf("settings store: cannot create a fresh {}: {}", file_, again);
    return false;
  }
  if (!rows.empty()) {
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& r : rows) {
      sqlite3_reset(put_);
      sqlite3_clear_bindings(put_);
      sqlite3_bind_text(put_, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
      sqlite3_bind_int(put_, 2, r.type);
      // A row with an unknown tag, say 7, takes the blob branch and keeps its tag, so Read still
      // reports it as Unreadable.
      if (r.type == kInt) sqlite3_bind_int64(put_, 3, r.i);
      else if (r.type == kFloat) sqlite3_bind_double(put_, 3, r.d);
      else sqlite3_bind_blob(put_, 3, r.blob.data(), static_cast<int>(r.blob.size()), SQLITE_STATIC);
      if (sqlite3_step(put_) == SQLITE_DONE) rep.salvagedKeys.push_back(r.key);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      // After a failed commit none of the rows are in the new file, so none may be reported as
      // salvaged. The repair still succeeds, with an empty table.
      rep.salvagedKeys.clear();
    }
  }
  log::Warnf("settings store: the damaged file is kept as {}; {} value(s) read back from it", kept,
             rep.salvagedKeys.size());
  repair_ = std::move(rep);
  return true;
}

// Does not commit: call Save first. Buffered values stay readable until the next Open, but with
// file_ empty Save no longer has anywhere to write them.
void SettingsStore::Close() {
  CloseDatabase();
  lock_.Release();
  file_.clear();
}

// Looks in the buffer first, so a caller sees its own unsaved changes. An empty result means
// absent, deleted or failed to read; a row that is present but does not fit its tag comes back as
// Unreadable.
std::optional<SettingsStore::Value> SettingsStore::Read(const std::string& key) {
  auto it = pending_.find(key);
  if (it != pending_.end()) {
    if (std::holds_alternative<std::monostate>(it->second)) return std::nullopt;
    return it->second;
  }
  // After DeleteAll the old rows are still on disk until Save, and must not show through.
  if (pendingDeleteAll_ || !db_ || !get_) return std::nullopt;
  sqlite3_reset(get_);
  // The binding outlives this call, as a reset does not clear it, so SQLite is told to copy the
  // key.
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) log::Errorf("settings store: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
    sqlite3_reset(get_);
    return std::nullopt;
  }
  int type = sqlite3_column_int(get_, 0);
  // Taken before the blob call, which may convert a number to text and leave the column type
  // undefined.
  int stored = sqlite3_column_type(get_, 1);
  Value v;
  const void* blob = sqlite3_column_blob(get_, 1);
  std::string text(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
  if (type == kInt) {
    sqlite3_int64 i = sqlite3_column_int64(get_, 1);
    // An int tag with 3000000000 stored exceeds INT_MAX (2147483647), so it becomes Unreadable
    // with that text instead of a wrapped number.
    if (stored == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) v = static_cast<int>(i);
    else v = Unreadable{text};
  } else if (type == kFloat) {
    double d = sqlite3_column_double(get_, 1);
    // The limit lies just under the largest float, so the cast cannot overflow; 1e39 becomes
    // Unreadable.
    if ((stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) && std::isfinite(d) && std::fabs(d) <= 3.4e38)
      v = static_cast<float>(d);
    else v = Unreadable{text};
  } else if (type == kString) {
    v = std::move(text);
  } else {
    v = Unreadable{text};
  }
  // Ends the read that the step began, so it does not stay open between calls.
  sqlite3_reset(get_);
  return v;
}

// The typed getters do not convert: after SetInt("a", 5), GetString("a") returns def, while
// GetAsText("a") returns "5".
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
std::optional<std::string> SettingsStore::GetAsText(const std::string& key) {
  auto v = Read(key);
  if (!v) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  if (auto* i = std::get_if<int>(&*v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&*v)) return fmt::format("{}", *f);
  // Read turns a deleted entry into an empty optional, so Unreadable is the one alternative left
  // and this get cannot throw.
  return std::get<Unreadable>(*v).text;
}
bool SettingsStore::HasString(const std::string& key) {
  auto v = Read(key);
  return v && std::holds_alternative<std::string>(*v);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) { pending_[key] = value; }
void SettingsStore::SetInt(const std::string& key, int value) { pending_[key] = value; }
void SettingsStore::SetFloat(const std::string& key, float value) { pending_[key] = value; }
// Also true for an Unreadable value, for which the typed getters return their default.
bool SettingsStore::HasKey(const std::string& key) { return Read(key).has_value(); }
// Stores a marker instead of erasing the entry: without it Read would fall through to the row on
// disk, and Commit would not know to delete it.
void SettingsStore::DeleteKey(const std::string& key) { pending_[key] = std::monostate{}; }
void SettingsStore::DeleteAll() {
  // Earlier buffered changes are dropped, while values set after this call are kept and written
  // after the wipe.
  pending_.clear();
  pendingDeleteAll_ = true;
}

// Leaves the buffer untouched, so Save can run it again after a repair or a failure.
bool SettingsStore::Commit(int& rc, std::string& error) {
  auto fail = [&](int code) {
    rc = code;
    // Copied before the ROLLBACK, which would replace the connection's error message.
    error = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  // IMMEDIATE takes the write lock at the start, so a competing writer shows up here and not
  // halfway through the changes.
  if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  // The wipe comes before the loop; the other way round it would delete the values set after
  // DeleteAll.
  if (pendingDeleteAll_ && (rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);
  for (const auto& [key, value] : pending_) {
    if (std::holds_alternative<Unreadable>(value)) continue;  // never set; only read
    sqlite3_stmt* s = std::holds_alternative<std::monostate>(value) ? del_ : put_;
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
      // Widening a float to double is exact, so Read's cast back gives the same float.
      sqlite3_bind_double(s, 3, *f);
    }
    rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return fail(sqlite3_extended_errcode(db_));
  }
  if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  return true;
}

bool SettingsStore::Save() {
  if (file_.empty()) return true;  // never opened: a store in memory only, by design
  if (!db_) return false;
  if (!HasPendingChanges()) return true;
  int rc = SQLITE_OK;
  std::string error;
  bool ok = Commit(rc, error);
  if (!ok && IsDamage(rc)) {
    log::Errorf("settings store: {} is damaged ({}); repairing it", file_, error);
    // The buffered values are newer than anything read back, so they are written over them.
    if (RepairFile(error)) ok = Commit(rc, error);
    if (!db_) return false;  // not even a fresh file: nothing more can be saved this run
  }
  if (!ok) {
    // Logged once per run of failures: the caller retries on a timer.
    if (failedSaves_++ == 0) log::Errorf("settings store: saving to {} failed: {}", file_, error);
    return false;
  }
  if (failedSaves_ > 0) log::Infof("settings store: saving works again after {} failed attempt(s)", failedSaves_);
  failedSaves_ = 0;
  pending_.clear();
  pendingDeleteAll_ = false;
  return true;
}

}  // namespace engine
