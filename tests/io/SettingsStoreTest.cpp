// The settings store: buffered writes, one process per file, damaged files repaired, values
// of the wrong type or range kept readable as text, failed commits kept for the next Save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/io/SettingsStore.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Starts from an empty folder because the store puts more files beside the database, and the tests
// count the damaged copies they find there.
std::string TempDir(const std::string& name) {
  auto d = fs::temp_directory_path() / ("ts_store_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

// Changes the file through a connection of its own, without the store knowing. It returns void
// because ASSERT macros need that, and a failed one leaves only this helper, not the calling test.
void Sql(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* err = nullptr;
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_close(h);
}

// Runs f in a child process and returns its exit code (f's result), so a lock held by this
// process is seen from another one and a resource limit stays in the child.
int InChild(const std::function<int()>& f) {
  pid_t pid = fork();
  // _exit ends the child without running exit handlers or flushing buffers copied from the parent.
  // Failed assertions in the child would not reach the parent, so callers report by return code.
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is moved above 100 to keep it apart from the small codes the callers return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Lists the database copies kept aside and leaves out their -wal and -shm companions, so one
// repair counts as one file.
std::vector<fs::path> Damaged(const std::string& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().extension() != ".db-wal" && e.path().string().find("-wal") == std::string::npos &&
        e.path().string().find("-shm") == std::string::npos)
      out.push_back(e.path());
  return out;
}
}  // namespace

TEST(SettingsStore, WritesAreBufferedUntilSave) {
  std::string db = TempDir("store") + "/s.db";
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetString("name", "hero");
    s.SetInt("level", 7);
    s.SetFloat("volume", 0.5f);
    EXPECT_EQ(s.GetInt("level"), 7);  // readable before the flush
    ASSERT_TRUE(s.Save());
    // Set after the last Save: destroying the store drops the change and does not flush it.
    s.SetString("unsaved", "lost");
  }
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(db));
    EXPECT_EQ(s.GetString("name"), "hero");
    EXPECT_EQ(s.GetInt("level"), 7);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(s.HasKey("unsaved"));
    EXPECT_EQ(s.GetInt("name", -1), -1);  // wrong type reads the default
    // A deletion is buffered like a write: the key is gone for this store at once, but leaves the
    // file only with Save.
    s.DeleteKey("name");
    EXPECT_FALSE(s.HasKey("name"));
    ASSERT_TRUE(s.Save());
  }
  // A third store shows that the deletion reached the file and that the untouched key survived
  // that save.
  SettingsStore again;
  ASSERT_TRUE(again.Open(db));
  EXPECT_FALSE(again.HasKey("name"));
  EXPECT_EQ(again.GetInt("level"), 7);
}

TEST(SettingsStore, KeysAndValuesWithQuotesAndNulsAreData) {
  std::string db = TempDir("quotes") + "/s.db";
  // If the key were pasted into the SQL text, its quote would end the literal and the rest would
  // run as a statement.
  std::string key = "k'); DROP TABLE prefs; --";
  // The length is passed because construction from a plain literal would stop at the NUL after the
  // first letter.
  std::string value("a\0b\"c", 5);
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetString(key, value);
    ASSERT_TRUE(s.Save());
  }
  SettingsStore t;
  ASSERT_TRUE(t.Open(db));
  EXPECT_EQ(t.GetString(key), value);
}

TEST(SettingsStore, OneStorePerFileAcrossProcessesUntilClosed) {
  std::string db = TempDir("lock") + "/s.db";
  SettingsStore first;
  ASSERT_TRUE(first.Open(db));
  first.SetString("who", "first");
  ASSERT_TRUE(first.Save());
  // Another process, then another store in this one: both refused, neither writes.
  int code = InChild([&] {
    // The code tells the two failures apart: 1 means the file opened, 2 means it was refused for
    // another reason.
    SettingsStore second;
    if (second.Open(db)) return 1;
    return second.openError() == SettingsStore::OpenError::InUse ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  SettingsStore same;
  EXPECT_FALSE(same.Open(db));
  EXPECT_EQ(same.openError(), SettingsStore::OpenError::InUse);
  // A store that failed to open still accepts a value in memory, but its Save reports failure and
  // the file stays as it was.
  same.SetString("who", "second");
  EXPECT_FALSE(same.Save());
  EXPECT_EQ(first.GetString("who"), "first");
  // A holder killed outright gives the file back (the kernel drops its lock).
  first.Close();
  // The first store is closed by now, so the child can take the lock. The pipe makes the parent
  // wait until the child has tried, or the probe below could run too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    SettingsStore s;
    // An answer is sent on failure too, so the parent's read does not wait forever.
    char ok = s.Open(db) ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    // Keeps the store open until the signal comes, so its destructor never runs.
    pause();
    _exit(0);
  }
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  SettingsStore probe;
  EXPECT_FALSE(probe.Open(db));
  // SIGKILL can't be caught, so no code of the child closes the store. waitpid then makes sure the
  // process is gone before the file is opened again.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  SettingsStore after;
  EXPECT_TRUE(after.Open(db));
  EXPECT_EQ(after.GetString("who"), "first");
}

TEST(SettingsStore, DamagedFilesAreKeptAsideAndWhatReadsIsSalvaged) {
  // Each damage function gets the path of a closed, complete database. The flag says whether the
  // user key can still be read out of what is left.
  struct Case {
    const char* name;
    std::function<void(const std::string& db)> damage;
    bool userKeySalvaged;
  } cases[] = {
      {"not a database",
       [](const std::string& db) { std::ofstream(db, std::ios::trunc) << "this is a shopping list, not a save\n"; },
       false},
      {"malformed page",
       [](const std::string& db) {
         // The rows were written first (low pages); the last pages hold the padding rows.
         auto size = fs::file_size(db);
         // Opened for reading and writing so the file keeps its length. With output alone it would
         // be truncated.
         std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
         // Goes to the last 4096-byte page and skips 8 bytes, the length of a leaf page's header
         // in SQLite. A leaf so keeps its header but loses the cell pointers behind it.
         f.seekp(static_cast<std::streamoff>(size - 4096 + 8));
         std::string junk(2000, '\xA5');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       },
       true},
      {"prefs is a view",
       [](const std::string& db) {
         // The view returns the same rows under the same column names, so everything can be
         // salvaged although prefs is no longer a table.
         Sql(db, "ALTER TABLE prefs RENAME TO old; CREATE VIEW prefs AS SELECT key, type, value FROM old;");
       },
       true},
      {"prefs has another shape",
       [](const std::string& db) {
         // A valid database, but without the key, type and value columns there is nothing to
         // salvage.
         Sql(db, "DROP TABLE prefs; CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('a', 'b');");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same name for each case wipes the previous case's files, which keeps the count of
    // damaged copies at one.
    std::string dir = TempDir("damaged");
    std::string db = dir + "/s.db";
    {
      SettingsStore s;
      ASSERT_TRUE(s.Open(db));
      s.SetString("data_user_key", "{\"gold\": 12}");
      // 300 values of 200 bytes are 60000 bytes, more than 14 pages of 4096. That keeps the user
      // key, written first, away from the page that gets damaged.
      for (int i = 0; i < 300; ++i) s.SetString("pad" + std::to_string(1000 + i), std::string(200, 'p'));
      ASSERT_TRUE(s.Save());
    }  // closing checkpoints the log into the file
    c.damage(db);
    SettingsStore s;
    // Open succeeds even on a damaged file: the old one is set aside and a fresh one takes its
    // place within this call.
    ASSERT_TRUE(s.Open(db));
    auto repair = s.TakeRepair();
    ASSERT_TRUE(repair);
    EXPECT_FALSE(repair->reason.empty());
    auto kept = Damaged(dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(repair->keptAs, kept[0].string());
    EXPECT_EQ(repair->Salvaged("data_user_key"), c.userKeySalvaged);
    EXPECT_EQ(s.GetString("data_user_key"), c.userKeySalvaged ? "{\"gold\": 12}" : "");
    EXPECT_FALSE(s.TakeRepair());  // told once
    // The fresh file takes saves and keeps them.
    s.SetString("after", "repair");
    EXPECT_TRUE(s.Save());
    // Closed first because a second store on the same file would be refused as in use.
    s.Close();
    SettingsStore again;
    ASSERT_TRUE(again.Open(db));
    EXPECT_FALSE(again.TakeRepair());
    EXPECT_EQ(again.GetString("after"), "repair");
  }
}

TEST(SettingsStore, AFileDamagedWhileOpenIsRepairedAtTheNextSave) {
  std::string dir = TempDir("damaged_live");
  std::string db = dir + "/s.db";
  SettingsStore s;
  ASSERT_TRUE(s.Open(db));
  s.SetString("data_user_key", "old");
  for (int i = 0; i < 300; ++i) s.SetString("pad" + std::to_string(1000 + i), std::string(200, 'p'));
  ASSERT_TRUE(s.Save());
  // Someone checkpoints and then scribbles over the pages under the open store.
  Sql(db, "PRAGMA wal_checkpoint(TRUNCATE);");
  {
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // Starts at the second page, so the header in the first page survives and the file still looks
    // like a database.
    for (std::streamoff page = 1; page * 4096 < static_cast<std::streamoff>(fs::file_size(db)); ++page) {
      f.seekp(page * 4096);
      std::string junk(4096, '\x5A');
      f.write(junk.data(), 4096);
    }
  }
  s.SetString("data_user_key", "new");
  // The save meets the damage, repairs the file and still stores the pending change, all in one
  // call that reports success.
  EXPECT_TRUE(s.Save());
  auto repair = s.TakeRepair();
  ASSERT_TRUE(repair);
  EXPECT_EQ(Damaged(dir).size(), 1u);
  s.Close();
  SettingsStore again;
  ASSERT_TRUE(again.Open(db));
  // The pending value has to win over any older one salvaged from the damaged file.
  EXPECT_EQ(again.GetString("data_user_key"), "new");
}

TEST(SettingsStore, WrongTypeTagsAndOutOfRangeNumbersReadAsText) {
  std::string db = TempDir("tags") + "/s.db";
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetString("record", "{\"gold\": 5}");
    s.SetInt("big", 1);
    s.SetInt("odd", 1);
    ASSERT_TRUE(s.Save());
  }
  // The rows are edited while no store is open: one gets a tag that does not fit its text, one a
  // number too large for an int, one an unknown tag along with a text.
  Sql(db, "UPDATE prefs SET type = 1 WHERE key = 'record';"
          "UPDATE prefs SET value = 1099511627776 WHERE key = 'big';"
          "UPDATE prefs SET type = 7, value = 'seven' WHERE key = 'odd';");
  SettingsStore s;
  ASSERT_TRUE(s.Open(db));
  // The key still counts as present though the typed reads fall back to their defaults. GetAsText
  // returns the stored value whatever its tag.
  EXPECT_TRUE(s.HasKey("record"));
  EXPECT_FALSE(s.HasString("record"));
  EXPECT_EQ(s.GetString("record", "none"), "none");
  EXPECT_EQ(s.GetInt("record", -1), -1);
  EXPECT_EQ(s.GetAsText("record"), "{\"gold\": 5}");
  EXPECT_EQ(s.GetInt("big", -1), -1);  // 2^40 is no int, not 0
  EXPECT_EQ(s.GetAsText("big"), "1099511627776");
  EXPECT_EQ(s.GetAsText("odd"), "seven");
  // An absent key gives an empty result, which sets it apart from a value that can't be read by
  // type.
  EXPECT_FALSE(s.GetAsText("missing"));
}

TEST(SettingsStore, AFailedCommitKeepsItsChangesForTheNextSave) {
  std::string db = TempDir("full") + "/s.db";
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetString("gold", "1");
    ASSERT_TRUE(s.Save());
  }
  // A file size limit of 0 fails every write as a full disk does (the child ignores SIGXFSZ,
  // as the game does).
  int code = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    SettingsStore s;
    if (!s.Open(db)) return 1;
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    rlimit none = lim;
    // Only the soft limit is lowered. A process may raise it again up to the hard limit without
    // special rights, which the recovery step relies on.
    none.rlim_cur = 0;
    // Set after Open, so it is the saves that fail. Each return code below names the step that
    // went wrong.
    setrlimit(RLIMIT_FSIZE, &none);
    s.SetString("gold", "2");
    if (s.Save()) return 2;
    // Changed between two failed saves: the kept changes must hold the newest value, not the one
    // from the first attempt.
    s.SetString("gold", "3");
    if (s.Save()) return 3;
    if (s.GetString("gold") != "3") return 4;
    setrlimit(RLIMIT_FSIZE, &lim);
    // The same store saves again without being reopened, and afterwards nothing may be left
    // pending.
    if (!s.Save()) return 5;
    return s.HasPendingChanges() ? 6 : 0;
  });
  ASSERT_EQ(code, 0);
  // Read by the parent from the file, to show that the value reached the disk and not just the
  // child's memory.
  SettingsStore s;
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetString("gold"), "3");
}
