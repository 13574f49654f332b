// The analytics and attribution files rotate at their cap instead of growing for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Application.h"
#include "game/services/ServiceLog.h"

namespace fs = std::filesystem;

TEST(ServiceLog, RotatesAtItsCapKeepingTheNewestLines) {
  auto dir = fs::temp_directory_path() / ("ts_servicelog_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine::Application::persistentDataPath = dir.string();
  Vantor::ServiceLog log("analytics.jsonl");
  const std::string pad(300, 'p');
  int n = 0;
  for (size_t written = 0; written < 5 * Vantor::ServiceLog::kMaxBytes; written += pad.size() + 40)
    ASSERT_TRUE(log.Append({{"event", "e"}, {"n", n++}, {"pad", pad}}));
  EXPECT_TRUE(fs::exists(dir / "analytics.1.jsonl"));
  EXPECT_TRUE(fs::exists(dir / "analytics.3.jsonl"));
  EXPECT_FALSE(fs::exists(dir / "analytics.4.jsonl"));
  for (const char* f : {"analytics.jsonl", "analytics.1.jsonl", "analytics.2.jsonl", "analytics.3.jsonl"})
    EXPECT_LE(fs::file_size(dir / f), Vantor::ServiceLog::kMaxBytes) << f;
  // The newest line is the last line of the current file, whole.
  std::ifstream in(dir / "analytics.jsonl");
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_NE(last.find("\"n\":" + std::to_string(n - 1)), std::string::npos) << last;
  fs::remove_all(dir);
}
