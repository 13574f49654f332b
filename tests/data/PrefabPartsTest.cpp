// Prefabs whose components lack a part they take from their own tree are refused by the data
// check with the prefab and the part, before any battle could show a bar that never moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "engine/scene/Prefab.h"
#include "game/Registry.h"
#include "game/core/DataValidator.h"

namespace {

struct PartCase {
  std::string name;
  std::string barChildren;  // JSON of the bar's children
  std::string barFields;    // extra members of its UIHPBar component
  std::vector<std::string> expected;  // "file|field|why" of each problem, in any order
};

std::string Quad(const char* name, const char* type = "WorldQuad") {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": ")" + type + R"("}]})";
}

struct PrefabParts : ::testing::TestWithParam<PartCase> {
  std::filesystem::path root;
  void SetUp() override {
    RegisterGameComponents();
    root = std::filesystem::temp_directory_path() / ("ts_parts_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Monsters" / "Common");
    engine::Resources::SetRoots({root.string()});
    engine::Prefab::ClearCache();
  }
  void TearDown() override {
    engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
    engine::Prefab::ClearCache();
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / (rel + ".json")) << text; }
};

TEST_P(PrefabParts, MissingPartsAreNamedForTheBarAndForEveryPrefabNestingIt) {
  const PartCase& c = GetParam();
  Write("Monsters/Common/HPBar", std::string(R"({"name": "HPBar", "components": [{"type": "UIHPBar")") +
                                     c.barFields + R"(}], "children": [)" + c.barChildren + "]}");
  // A monster carrying the bar the way the shipped ones do.
  Write("Monsters/Monster1", R"({"name": "Turtle", "components": [], "children": [
          {"name": "Model"}, {"prefab": "Monsters/Common/HPBar", "name": "Bar1"}]})");
  std::vector<std::string> got;
  for (const DataProblem& p : DataValidator::ValidatePrefabParts()) got.push_back(p.file + "|" + p.field + "|" + p.why);
  std::vector<std::string> want = c.expected;
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

std::string Three(const char* a, const char* b, const char* c, const char* lastType = "WorldQuad") {
  return Quad(a) + "," + Quad(b) + "," + Quad(c, lastType);
}
std::string Missing(const std::string& file, const std::string& object, const std::string& part) {
  return file + "|" + object + " (UIHPBar)." + part + "|no child named '" + part + "' and no field naming the part";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabParts,
    ::testing::Values(
        PartCase{"AllPartsByName", Three("imgHPBarBg", "imgHPBarEffect", "imgHPBar"), "", {}},
        PartCase{"PartsOnScreenImages",
                 Quad("imgHPBarBg", "Image") + "," + Quad("imgHPBarEffect", "Image") + "," + Quad("imgHPBar", "Image"),
                 "",
                 {}},
        // The fault that shipped: the bar's pieces under other names.
        PartCase{"OtherNames",
                 Three("Bg", "Trail", "Bar"),
                 "",
                 {Missing("Monsters/Common/HPBar", "HPBar", "imgHPBar"),
                  Missing("Monsters/Common/HPBar", "HPBar", "imgHPBarEffect"),
                  Missing("Monsters/Common/HPBar", "HPBar", "imgHPBarBg"),
                  Missing("Monsters/Monster1", "Turtle/Bar1", "imgHPBar"),
                  Missing("Monsters/Monster1", "Turtle/Bar1", "imgHPBarEffect"),
                  Missing("Monsters/Monster1", "Turtle/Bar1", "imgHPBarBg")}},
        // Fields may point at pieces of any name.
        PartCase{"NamedByFields", Three("Bg", "Trail", "Bar"),
                 R"(, "imgHPBar": "Bar", "imgHPBarEffect": "Trail", "imgHPBarBg": "Bg")", {}},
        // A piece by the right name that nothing can draw.
        PartCase{"PartWithoutAGraphic",
                 Three("imgHPBarBg", "imgHPBarEffect", "imgHPBar", "Text"),
                 "",
                 {"Monsters/Common/HPBar|HPBar (UIHPBar).imgHPBar|'imgHPBar' has no Image or WorldQuad",
                  "Monsters/Monster1|Turtle/Bar1 (UIHPBar).imgHPBar|'imgHPBar' has no Image or WorldQuad"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
