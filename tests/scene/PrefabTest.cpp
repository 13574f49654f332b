/*
 * Builds objects from JSON through Prefab::InstantiateJson and reads single values through Fields,
 * checking both what good data gives and the message bad data raises. Spawner takes its values in
 * ReadFields and notes in Awake what it finds there, which pins the order of the two calls. The
 * PrefabTest cases need a world and the registered component type; the PrefabFields cases work on
 * parsed JSON alone and create no objects.
 */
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
    // Turns a path of child names, counted from the object that holds the component, into the
    // built object. The children must therefore exist before fields are read.
    muzzle = f.Object("muzzle");
  }
  void Awake() override {
    // Compares with 2.5 exactly, which a float holds without rounding; the fallback of 1 in
    // ReadFields would not pass for it.
    awakeSawFields = muzzle != nullptr && speed == 2.5f;
    awakePosition = transform()->position();
  }
};

struct PrefabTest : WorldTest {
  void SetUp() override {
    WorldTest::SetUp();
    // Ties the type name used in the JSON to the class. It has to come before any prefab naming
    // Spawner is built, or the entry is refused as an unknown component type.
    ComponentRegistry::Register<Spawner>("Spawner");
  }
};

// The offsets lie on different axes, so each step of the chain shows in the sum: a root at (3, 0,
// 0), Body one up and Muzzle two along z put the muzzle at (3, 1, 2).
const char* kPrefab = R"({
  "name": "Turret", "tag": "Enemy",
  "components": [{"type": "Spawner", "speed": 2.5, "muzzle": "Body/Muzzle"}],
  "children": [{"name": "Body", "position": [0, 1, 0],
                "children": [{"name": "Muzzle", "position": [0, 0, 2]}]}]
})";
}  // namespace

TEST_F(PrefabTest, FieldsAndReferencesAreSetBeforeAwake) {
  glm::vec3 pos(3, 0, 0);
  // The position is handed to the call because Awake runs before it returns; setting it on the
  // result would be too late for Awake to see.
  auto* go = Prefab::InstantiateJson(Json::parse(kPrefab), nullptr, "test", &pos);
  auto* s = go->GetComponent<Spawner>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->awakeSawFields);
  EXPECT_EQ(s->awakePosition, pos);
  EXPECT_EQ(go->tag, "Enemy");
  EXPECT_EQ(s->muzzle->transform()->position(), glm::vec3(3, 1, 2));
}

// Each case pairs a prefab with a piece of the message it must raise. Paths count list entries
// from zero, so the first child of the second child reads children[1].children[0].
TEST_F(PrefabTest, BadDataIsAClearErrorAndLeavesNothing) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"name":"x","components":[{"type":"Nope"}]})", "unknown component type 'Nope'"},
      {R"({"name":"x","components":[{"type":"Spawner","muzzle":"Missing"}]})", "no object at path 'Missing'"},
      {R"({"name":"x","components":[{"type":"Spawner","speed":"fast"}]})", "speed: must be a number"},
      {R"({"name":"x","children":[{"prefab":"Does/Not/Exist"}]})", "missing prefab"},
      // The object entries' own members, named by their path in the prefab.
      {R"([1])", "fixture: must be a JSON object, not array"},
      {R"({"name":["x"]})", "fixture: name: must be a text, not [\"x\"]"},
      {R"({"name":"x","prefab":5})", "fixture: prefab: must be a text, not 5"},
      {R"({"name":"x","layer":"ui"})", "fixture: layer: must be a number, not \"ui\""},
      {R"({"name":"x","children":[{"name":"y","position":[0,"a",0]}]})",
       "fixture: children[0].position: must be an [x, y, z] triple of numbers"},
      {R"({"name":"x","children":[{"name":"y"},{"name":"z","children":[{"scale":[1,2]}]}]})",
       "fixture: children[1].children[0].scale: must be an [x, y, z] triple of numbers"},
      {R"({"name":"x","children":[{"name":"y"},3]})", "fixture: children[1]: must be a JSON object, not number"},
      {R"({"name":"x","children":{"name":"y"}})", "fixture: children: must be an array"},
      {R"({"name":"x","components":{"type":"Spawner"}})", "fixture: components: must be an array"},
      {R"({"name":"x","components":[{"type":"Spawner"},{"speed":1}]})", "fixture: components[1].type: is missing"},
      {R"({"name":"x","components":[{"type":"Spawner","enabled":"no"}]})",
       "fixture: components[0].enabled: must be true or false"},
      {R"({"name":"x","children":[{"name":"y"}],"active":0})", "fixture: active: must be true or false, not 0"},
      {R"({"name":"x","children":[{"name":"y","postion":[0,1,0]}]})",
       "fixture: children[0].postion: unknown member (misspelt field name?)"},
      {R"({"name":"x","_note":"a comment","Components":[]})", "fixture: Components: unknown member"},
  };
  for (const auto& c : cases) {
    try {
      Prefab::InstantiateJson(Json::parse(c.json), nullptr, "fixture");
      // Reached only if nothing was thrown, so a case that is wrongly accepted fails too.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const PrefabError& e) {
      // Searches within the message, since several cases spell out just the part that matters to
      // them.
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
    // Destruction takes effect at the end of a frame, so one has to pass before the count can show
    // that nothing stayed behind. An empty world also keeps one case from affecting the next.
    Frames(1);
    EXPECT_EQ(Engine::Instance().objects().size(), 0u) << c.json;
  }
}

TEST_F(PrefabTest, ObjectEntriesSetTheObjectAndNullMeansNotSet) {
  auto* go = Prefab::InstantiateJson(Json::parse(R"({
    "name": "Root", "layer": 5, "tag": null, "scale": 2, "rotation": [0, 90, 0],
    "components": [{"type": "Spawner", "enabled": false}],
    "children": [{"name": "Off", "position": [1, 2, 3], "scale": [1, 2, 3], "active": false},
                 {"position": null}]})"), nullptr, "fixture");
  EXPECT_EQ(go->name(), "Root");
  EXPECT_EQ(go->layer, 5);
  // A null tag keeps the default instead of raising the type error that other values of the wrong
  // kind get; the null position below works the same way.
  EXPECT_EQ(go->tag, "Untagged");
  // A lone number scales all three axes, while the child's triple sets them one by one.
  EXPECT_EQ(go->transform()->localScale, glm::vec3(2.f));
  const glm::vec3 forward = go->transform()->localRotation * glm::vec3(0, 0, 1);  // a quarter turn about y
  // Turning +z by 90 degrees about y gives +x. The sine and cosine behind the rotation are
  // rounded, hence the tolerance.
  EXPECT_NEAR(forward.x, 1.f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.f, 1e-5f);
  EXPECT_FALSE(go->GetComponent<Spawner>()->enabled());
  // Find reaches the child although it is inactive.
  Transform* off = go->transform()->Find("Off");
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(off->localScale, glm::vec3(1, 2, 3));
  EXPECT_FALSE(off->gameObject()->activeSelf());
  // An entry without a name is called GameObject, so that is the name to look it up by.
  ASSERT_NE(go->transform()->Find("GameObject"), nullptr) << "an unnamed entry";
  EXPECT_EQ(go->transform()->Find("GameObject")->localPosition, glm::vec3(0.f));
}

// The typed reads of nested members: each problem names the member's path.
TEST(PrefabFields, NestedRecordsColourListsTextMapsAndEnumerations) {
  // Good and bad values share one document: each is checked when it is asked for, so the bad
  // jitter does not stop segments from being read.
  const Json j = Json::parse(R"({"l": {"segments": 12, "jitter": "x"}, "colors": ["#ff0000", [0, 1, 0], "red"],
                                 "tokens": {"play": "tok", "level": 3}, "bad": {"a": [1]},
                                 "kind": "Two", "num": 3, "odd": "Five", "far": 9, "flag": true})");
  const Fields f(j, nullptr, "fixture");
  const Fields l = f.Nested("l");
  EXPECT_EQ(l.Int("segments"), 12);
  // A missing record reads as an empty one, so its members fall back to the caller's default, here
  // 8.
  EXPECT_EQ(f.Nested("missing").Int("segments", 8), 8);
  // Turns a read into text, so one comparison covers both whether it failed and what it said.
  // Exceptions other than PrefabError pass through and fail the test.
  auto message = [](auto read) {
    try {
      read();
    } catch (const PrefabError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { l.Float("jitter"); }), "fixture.l.jitter: must be a number, not \"x\"");
  EXPECT_EQ(message([&] { f.Nested("tokens").Nested("play"); }), "fixture.tokens.play: must be a JSON object, not string");
  // One bad entry fails the whole list, and the index counts from zero: the two good colours come
  // first, so "red" is number 2.
  EXPECT_EQ(message([&] { f.Colors("colors"); }), "fixture.colors[2]: must be \"#rrggbb\" or \"#rrggbbaa\"");
  EXPECT_EQ(message([&] { f.Colors("kind"); }), "fixture.kind: must be an array of colours");
  const Json two = Json::parse(R"({"colors": ["#ff0000", [0, 1, 0]]})");
  // Neither colour gives an alpha, and both get 1.
  EXPECT_EQ(Fields(two, nullptr, "f").Colors("colors"), (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}}));
  // Copied into a vector so that order counts: play before level is the written order, not the
  // alphabetical one. The number 3 comes out as text.
  StringMap tokens = f.Texts("tokens");
  EXPECT_EQ(std::vector<StringMap::value_type>(tokens.begin(), tokens.end()),
            (std::vector<StringMap::value_type>{{"play", "tok"}, {"level", "3"}}));
  EXPECT_EQ(message([&] { f.Texts("bad"); }), "fixture.bad.a: must be a text, not [1]");

  enum class Count { One = 1, Two, Three };
  // Leaves out Three on purpose of the lookup by name, so the result for num below can come only
  // from byNumber.
  auto byName = [](const std::string& s) -> std::optional<Count> {
    if (s == "One") return Count::One;
    if (s == "Two") return Count::Two;
    return std::nullopt;
  };
  auto byNumber = [](long long v) -> std::optional<Count> {
    // The range is checked before the cast, because a cast of 9 would succeed and yield a value
    // that no enumerator has.
    if (v < 1 || v > 3) return std::nullopt;
    return static_cast<Count>(v);
  };
  EXPECT_EQ(f.Enum<Count>("kind", Count::One, byName, byNumber), Count::Two);
  EXPECT_EQ(f.Enum<Count>("num", Count::One, byName, byNumber), Count::Three);
  EXPECT_EQ(f.Enum<Count>("missing", Count::One, byName, byNumber), Count::One);
  // Three ways to fail, each with its own message: an unknown name, a number out of range, and a
  // value that is neither text nor number.
  EXPECT_EQ(message([&] { f.Enum<Count>("odd", Count::One, byName, byNumber); }),
            "fixture.odd: \"Five\" is not a member of the enumeration");
  EXPECT_EQ(message([&] { f.Enum<Count>("far", Count::One, byName, byNumber); }),
            "fixture.far: 9 is not a value of the enumeration");
  EXPECT_EQ(message([&] { f.Enum<Count>("flag", Count::One, byName, byNumber); }),
            "fixture.flag: must be an enumeration member name or its number, not true");
}

TEST(PrefabFields, HexColoursTakeExactlyTwoDigitsAChannel) {
  // The bad texts break one rule each: a letter past f, a minus sign, a blank inside a pair, and
  // too few digits. Number parsers such as strtol would take "-1" or " 0" and stop quietly at the
  // g, so each character has to be checked as a digit.
  const Json j = Json::parse(R"({"rgb": "#ff8000", "rgba": "#10203040",
                                 "letter": "#1g2233", "sign": "#-12233", "blank": "#ff80 0", "short": "#fff"})");
  const Fields f(j, nullptr, "fixture");
  // Hex 80 is 128, so green is 128/255, slightly above one half. With no fourth pair alpha is 1.
  EXPECT_EQ(f.Color("rgb"), glm::vec4(1.f, 128 / 255.f, 0.f, 1.f));
  EXPECT_EQ(f.Color("rgba"), glm::vec4(16 / 255.f, 32 / 255.f, 48 / 255.f, 64 / 255.f));
  for (const char* bad : {"letter", "sign", "blank", "short"}) EXPECT_THROW(f.Color(bad), PrefabError) << bad;
}
