#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/scene/Prefab.h"

using namespace engine;

namespace {
struct Spawner : Component {
  float speed = 0;
  GameObject* muzzle = nullptr;
  bool awakeSawFields = false;
  glm::vec3 awakePosition{0.f};
  void ReadFields(const Fields& f) override {
    speed = f.Float("speed", 1.f);
    muzzle = f.Object("muzzle");
  }
  void Awake() override {
    awakeSawFields = muzzle != nullptr && speed == 2.5f;
    awakePosition = transform()->position();
  }
};

struct PrefabTest : WorldTest {
  void SetUp() override {
    WorldTest::SetUp();
    ComponentRegistry::Register<Spawner>("Spawner");
  }
};

const char* kPrefab = R"({
  "name": "Turret", "tag": "Enemy",
  "components": [{"type": "Spawner", "speed": 2.5, "muzzle": "Body/Muzzle"}],
  "children": [{"name": "Body", "position": [0, 1, 0],
                "children": [{"name": "Muzzle", "position": [0, 0, 2]}]}]
})";
}  // namespace

TEST_F(PrefabTest, FieldsAndReferencesAreSetBeforeAwake) {
  glm::vec3 pos(3, 0, 0);
  auto* go = Prefab::InstantiateJson(Json::parse(kPrefab), nullptr, "test", &pos);
  auto* s = go->GetComponent<Spawner>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->awakeSawFields);
  EXPECT_EQ(s->awakePosition, pos);
  EXPECT_EQ(go->tag, "Enemy");
  EXPECT_EQ(s->muzzle->transform()->position(), glm::vec3(3, 1, 2));
}

TEST_F(PrefabTest, BadDataIsAClearErrorAndLeavesNothing) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"name":"x","components":[{"type":"Nope"}]})", "unknown component type 'Nope'"},
      {R"({"name":"x","components":[{"type":"Spawner","muzzle":"Missing"}]})", "no object at path 'Missing'"},
      {R"({"name":"x","components":[{"type":"Spawner","speed":"fast"}]})", "speed: must be a number"},
      {R"({"name":"x","children":[{"prefab":"Does/Not/Exist"}]})", "missing prefab"},
  };
  for (const auto& c : cases) {
    try {
      Prefab::InstantiateJson(Json::parse(c.json), nullptr, "fixture");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const PrefabError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
    Frames(1);
    EXPECT_EQ(Engine::Instance().objects().size(), 0u) << c.json;
  }
}

TEST(PrefabFields, HexColoursTakeExactlyTwoDigitsAChannel) {
  const Json j = Json::parse(R"({"rgb": "#ff8000", "rgba": "#10203040",
                                 "letter": "#1g2233", "sign": "#-12233", "blank": "#ff80 0", "short": "#fff"})");
  const Fields f(j, nullptr, "fixture");
  EXPECT_EQ(f.Color("rgb"), glm::vec4(1.f, 128 / 255.f, 0.f, 1.f));
  EXPECT_EQ(f.Color("rgba"), glm::vec4(16 / 255.f, 32 / 255.f, 48 / 255.f, 64 / 255.f));
  for (const char* bad : {"letter", "sign", "blank", "short"}) EXPECT_THROW(f.Color(bad), PrefabError) << bad;
}
