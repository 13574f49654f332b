#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/DataDirs.h"

namespace fs = std::filesystem;

namespace {
fs::path Canon(const fs::path& p) { return fs::weakly_canonical(p); }
}  // namespace

// A developer's build plays its own source tree first, even when an older copy of the game
// is installed; any other copy looks beside itself first.
TEST(DataDirs, TheBuildTreeLooksAtItsSourceFirstAndACopyBesideItself) {
  auto dev = DataDirCandidates((fs::path(TS_BINARY_DIR) / "bin" / "turnstrike").string());
  ASSERT_GE(dev.size(), 2u);
  EXPECT_EQ(fs::path(dev[0]), Canon(fs::path(TS_SOURCE_DIR) / "data"));

  auto copy = DataDirCandidates("/opt/games/bin/turnstrike");
  ASSERT_GE(copy.size(), 1u);
  EXPECT_EQ(copy[0], "/opt/games/share/turnstrike");
  for (const auto& c : copy) EXPECT_EQ(c.find(TS_SOURCE_DIR), std::string::npos) << c;
}

// A data folder of one's own without the generated sounds still plays with sounds: they are
// mounted from the build, and the folder itself stays the only root (its catalogues are not
// merged with another's).
TEST(DataDirs, AGivenFolderKeepsItsOwnDataAndBorrowsOnlyTheSounds) {
  fs::path dir = fs::temp_directory_path() / ("ts_datadirs_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Scenes");
  std::ofstream(dir / "Scenes" / "Splash.json") << "{}";
  const std::string exe = (fs::path(TS_BINARY_DIR) / "bin" / "turnstrike").string();

  DataLocation given = FindDataDirs(exe, dir.string());
  ASSERT_EQ(given.roots, std::vector<std::string>{dir.string()});
  EXPECT_TRUE(given.soundsFound);
  EXPECT_EQ(fs::path(given.soundDir), Canon(fs::path(TS_BINARY_DIR) / "data" / "Sounds"));

  fs::create_directories(dir / "Sounds");
  std::ofstream(dir / "Sounds" / "hit.wav") << "RIFF";
  DataLocation own = FindDataDirs(exe, dir.string());
  EXPECT_TRUE(own.soundsFound);
  EXPECT_EQ(own.soundDir, "");  // its own sounds

  fs::remove(dir / "Scenes" / "Splash.json");
  DataLocation none = FindDataDirs(exe, dir.string());
  EXPECT_TRUE(none.roots.empty());
  EXPECT_NE(none.NotFoundMessage().find(dir.string()), std::string::npos);
  EXPECT_NE(none.NotFoundMessage().find("--data-dir"), std::string::npos);
  fs::remove_all(dir);
}
