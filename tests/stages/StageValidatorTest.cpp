// The battle data check: the shipped data passes, and each kind of fault is named with its
// file and field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "game/battle/StageValidator.h"

namespace fs = std::filesystem;

namespace {

// Runs ValidateStageData once on the data folder as it is, then once per table entry on a copy
// with a single file removed or rewritten. SetUp builds that copy in a temporary folder and makes
// it the only resource root, so a removed file is not found in the source folder instead. Each
// case looks for a DataProblem with the expected file and field; further problems caused by the
// same change are allowed and show up only in the failure text.
struct StageValidatorTest : ::testing::Test {
  std::string dir;
  // Called by the framework and again for each fault. The process id in the folder name keeps test
  // processes running side by side apart. The folder is removed first because copy_file fails on a
  // file that already exists.
  void SetUp() override {
    dir = (fs::temp_directory_path() / ("ts_stagecheck_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    // A copy of the shipped battle data, to break one thing at a time.
    for (const char* sub : {"ScritpableObject/Stages", "Map", "Sky", "Monsters"}) {
      fs::create_directories(dir + "/" + sub);
      for (auto& e : fs::directory_iterator(std::string(TS_SOURCE_DIR "/data/") + sub))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir + "/" + sub + "/" + e.path().filename().string());
    }
    engine::Resources::SetRoots({dir});
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream is closed at the end of the statement, so the text is written out before
  // the check reads it; an existing file is replaced.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir + "/" + path) << text; }
  // The file must match exactly, the field only in part: "monsters" is found inside a longer path,
  // and an empty field accepts any problem in that file.
  static bool Has(const std::vector<DataProblem>& ps, const std::string& file, const std::string& field) {
    for (auto& p : ps)
      if (p.file == file && p.field.find(field) != std::string::npos) return true;
    return false;
  }
  static std::string All(const std::vector<DataProblem>& ps) {
    std::string s;
    for (auto& p : ps) s += p.ToString() + "\n";
    return s;
  }
};

TEST_F(StageValidatorTest, TheShippedDataIsSound) {
  engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
  auto problems = ValidateStageData();
  EXPECT_TRUE(problems.empty()) << All(problems);
}

TEST_F(StageValidatorTest, EachFaultIsNamedWithItsFileAndField) {
  struct Case {
    const char* file;
    const char* text;  // nullptr removes the file
    const char* wantFile;
    const char* wantField;
  };
  // Turns that would stall the game: 10,000 monsters at once, directly or through the generator.
  std::string manyMonsters = R"({"turns": [{"monsters": [)";
  for (int i = 0; i < 10000; ++i) manyMonsters += std::string(i ? "," : "") + R"({"id": 1, "posSpawn": 1})";
  manyMonsters += "]}]}";
  // Nine templates are written, the first asking for 10000 packs, so that the number of templates
  // is right and only the count is wrong.
  std::string manyPacks = R"({"stages": [{"turns": [{"groupA": 10000}]})";
  for (int i = 1; i < 9; ++i) manyPacks += R"(, {"turns": [{"groupA": 1}]})";
  manyPacks += "]}";
  // One pack of 500 monsters; the other groups and the boss list are filled, so that its size is
  // the one fault.
  std::string bigPack = R"({"groupA": [{"monsters": [1)";
  for (int i = 1; i < 500; ++i) bigPack += ",1";
  bigPack += R"(]}], "groupB": [{"monsters": [2]}], "groupC": [{"monsters": [3]}], "groupD": [{"monsters": [4]}], "boss": [100]})";
  // The table keeps pointers into the three strings above, so they must not change after this
  // line. Names in wantFile carry no .json. Id 9 lies outside the species 1 to 8, and boss[1] is
  // at fault because 4 is a species and no boss.
  const Case cases[] = {
      {"ScritpableObject/Stages/Stage4.json", nullptr, "ScritpableObject/Stages/Stage4", ""},
      {"ScritpableObject/Stages/Stage5.json", R"({"turns": []})", "ScritpableObject/Stages/Stage5", "turns"},
      {"ScritpableObject/Stages/Stage6.json", R"({"turns": [{"monsters": [{"id": 9, "posSpawn": 1}]}]})",
       "ScritpableObject/Stages/Stage6", "turns[0].monsters[0].id"},
      {"ScritpableObject/Stages/Stage7.json", R"({"turns": [{"monsters": [{"id": 1, "posSpawn": 11}]}]})",
       "ScritpableObject/Stages/Stage7", "turns[0].monsters[0].posSpawn"},
      {"ScritpableObject/Stages/Stage8.json", R"({"turns": [{"monsters": [{"id": 1}]}]})",
       "ScritpableObject/Stages/Stage8", ""},
      {"ScritpableObject/Stages/StageEnemyGroup.json",
       R"({"groupA": [{"monsters": [1]}], "groupB": [{"monsters": [2]}], "groupC": [{"monsters": [3]}], "groupD": [], "boss": [100, 4]})",
       "ScritpableObject/Stages/StageEnemyGroup", "groupD"},
      {"ScritpableObject/Stages/StageEnemyGroup.json",
       R"({"groupA": [{"monsters": [1]}], "groupB": [{"monsters": [2]}], "groupC": [{"monsters": [3]}], "groupD": [{"monsters": [4]}], "boss": [100, 4]})",
       "ScritpableObject/Stages/StageEnemyGroup", "boss[1]"},
      {"ScritpableObject/Stages/StageRandomConfig.json", R"({"stages": [{"turns": [{"groupA": 1}]}]})",
       "ScritpableObject/Stages/StageRandomConfig", "stages"},
      {"Map/Map3.json", R"({"name": "Map3", "components": [{"type": "ArenaMap", "posSpawns": [[0,0,0]]}]})", "Map/Map3",
       "posSpawns"},
      {"Monsters/Monster6.json", nullptr, "Monsters/Monster6", ""},
      {"Monsters/Monster6.json", R"({"name": "Monster6", "components": [{"type": "Monster)", "Monsters/Monster6", ""},
      {"Monsters/Monster6.json", R"({"name": "Monster6"})", "Monsters/Monster6", "components"},
      {"Monsters/Monster6.json", R"({"name": "Monster6", "components": [{"type": "BlobShadow"}]})", "Monsters/Monster6",
       "components"},
      {"ScritpableObject/Stages/Stage9.json", manyMonsters.c_str(), "ScritpableObject/Stages/Stage9",
       "turns[0].monsters"},
      {"ScritpableObject/Stages/StageRandomConfig.json", manyPacks.c_str(), "ScritpableObject/Stages/StageRandomConfig",
       "stages[0].turns[0]"},
      {"ScritpableObject/Stages/StageEnemyGroup.json", bigPack.c_str(), "ScritpableObject/Stages/StageEnemyGroup",
       "monsters"},
      {"Sky/Sky3.json", nullptr, "Sky/Sky3", ""},
  };
  for (const Case& c : cases) {
    // Builds a whole copy again, so a fault from the case before cannot be reported for this one.
    SetUp();
    if (c.text) {
      Write(c.file, c.text);
    } else {
      fs::remove(dir + "/" + c.file);
    }
    auto problems = ValidateStageData();
    EXPECT_TRUE(Has(problems, c.wantFile, c.wantField)) << c.file << "\n" << All(problems);
    // The framework calls TearDown once more after the test; remove_all on a folder that is gone
    // does nothing.
    TearDown();
  }
}

}  // namespace
