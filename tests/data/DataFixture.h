#pragma once
// A private copy of the shipped catalogues in a temporary folder, which a test may break
// file by file; the resource roots point at it for the test's duration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/Json.h"
#include "engine/io/Resources.h"

struct CatalogueCopy : ::testing::Test {
  std::filesystem::path root;

  void SetUp() override {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / ("ts_data_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "ScritpableObject");
    const fs::path src = fs::path(TS_SOURCE_DIR) / "data" / "ScritpableObject";
    for (const auto& e : fs::directory_iterator(src)) {
      if (e.path().filename() == "Stages") continue;  // not a catalogue of these loaders
      fs::copy(e.path(), root / "ScritpableObject" / e.path().filename(), fs::copy_options::recursive);
    }
    // The prefabs and materials the catalogues name.
    fs::copy(fs::path(TS_SOURCE_DIR) / "data" / "Heroes", root / "Heroes", fs::copy_options::recursive);
    engine::Resources::SetRoots({root.string()});
  }
  void TearDown() override {
    engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
    std::filesystem::remove_all(root);
  }

  std::filesystem::path Path(const std::string& rel) const { return root / "ScritpableObject" / rel; }
  engine::Json Read(const std::string& rel) const {
    std::ifstream in(Path(rel));
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::Json::parse(ss.str());
  }
  void Write(const std::string& rel, const engine::Json& j) const { WriteText(rel, j.dump(2)); }
  void WriteText(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories(Path(rel).parent_path());
    std::ofstream(Path(rel)) << text;
  }
  void Remove(const std::string& rel) const { std::filesystem::remove(Path(rel)); }
};
