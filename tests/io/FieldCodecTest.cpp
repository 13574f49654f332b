// The field codec: what each typed read takes and refuses, where a problem says it is, and the
// one field list driving both directions.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "engine/io/FieldCodec.h"

using namespace engine;

namespace {

// The nested record, used by both Sample and Clip. Fields takes Self as a template parameter, so
// the same list can be bound to a const record for writing and to a mutable one for reading.
struct Pack {
  int count = 0;
  std::optional<std::string> label;
  template <class Self, class V>
  static void Fields(Self& p, V& v) {
    // Both ends of the range are accepted: 9 reads, while 12 is refused with "from 0 to 9".
    v("count", p.count, WholeRange{0, 9});
    v("label", p.label);
  }
};

// One member for each kind of value the codec handles. The defaults matter: tests compare against
// them to show that a refused or absent member left the field alone.
struct Sample {
  float speed = 2.5f;
  int64_t big = 0;
  double balance = 1;
  bool on = true;
  std::string name = "x";
  std::vector<glm::vec3> points{{1, 2, 3}};
  std::vector<int> owned{0};
  std::map<int, int> progress{{1, 1}};
  std::optional<DateTime> when;
  std::optional<StringMap> props;
  std::vector<Pack> packs;
  template <class Self, class V>
  static void Fields(Self& s, V& v) {
    // The order of these calls is the order of members in the written JSON, which the first test
    // compares as text. Moving a line changes the output.
    v("speed", s.speed);
    v("big", s.big);
    v("balance", s.balance, NumberRange{0, 1e9});
    v("on", s.on);
    v("name", s.name);
    v("points", s.points);
    // The bound itself is excluded: 4 admits ids 0 to 3. In a list the problem names the element,
    // as in owned[1].
    v("owned", s.owned, IdsBelow{4});
    // In a map the problem names the whole member, not the entry, whether the key is out of range,
    // the key is no number or the value is negative.
    v("progress", s.progress, IdsBelow{4});
    v("when", s.when);
    v("props", s.props);
    v("packs", s.packs);
  }
};

// Covers the shapes Sample lacks: a two-component point, a list of pairs and a map from names to
// records.
struct Clip {
  glm::vec2 at{0.f};
  std::vector<std::pair<float, std::string>> marks;
  std::map<std::string, Pack> named;
  template <class Self, class V>
  static void Fields(Self& c, V& v) {
    v("at", c.at);
    v("marks", c.marks);
    v("named", c.named);
  }
};

// Changes s in place and returns the problems in the order they were reported. The text must be
// well-formed JSON, since Json::parse throws before the codec sees anything.
std::vector<FieldProblem> Read(const std::string& text, Sample& s) {
  std::vector<FieldProblem> problems;
  ReadFields(Json::parse(text), s, "Units/Sample.json", [&](const FieldProblem& p) { problems.push_back(p); });
  return problems;
}

}  // namespace

TEST(FieldCodec, WritesEveryFieldOnceInDeclaredOrder) {
  Sample s;
  // 12.1f widened to double is 12.10000038..., so the expected 12.1 shows that floats are not
  // simply widened on their way out.
  s.speed = 12.1f;
  s.when = DateTime::ParseIso("2026-12-23T14:05:09.1234567+01:00");
  // StringMap keeps the order of insertion, so z stays ahead of a in the output.
  s.props = StringMap{{"z", "1"}, {"a", "2"}};
  // An unset optional is written as null and not left out, so the second pack still has a label
  // member.
  s.packs = {{3, "red"}, {4, std::nullopt}};
  EXPECT_EQ(WriteFields(s).dump(),
            R"({"speed":12.1,"big":0,"balance":1.0,"on":true,"name":"x","points":[[1.0,2.0,3.0]],"owned":[0],)"
            R"("progress":{"1":1},"when":"2026-12-23T14:05:09.1234567+01:00","props":{"z":"1","a":"2"},)"
            R"("packs":[{"count":3,"label":"red"},{"count":4,"label":null}]})");
  // What is written reads back to the same record.
  Sample back;
  // Starts away from the written value, so the comparison below can't pass on a field that was
  // never read.
  back.name = "other";
  back.packs.clear();
  EXPECT_TRUE(Read(WriteFields(s).dump(), back).empty());
  EXPECT_EQ(WriteFields(back), WriteFields(s));
}

TEST(FieldCodec, MissingKeepsNullEmptiesOptionalsMapsAndRecordLists) {
  Sample s;
  // Filled first, so that null has something to clear.
  s.when = DateTime::Now();
  s.packs = {{1, "a"}};
  // A null empties these three without a problem, and the unknown member "extra" is passed over
  // silently because plain ReadFields does not track unknown members.
  ASSERT_TRUE(Read(R"({"when": null, "progress": null, "packs": null, "extra": 5})", s).empty());
  EXPECT_FALSE(s.when);
  EXPECT_TRUE(s.progress.empty());
  EXPECT_TRUE(s.packs.empty());
  EXPECT_EQ(s.speed, 2.5f) << "a missing member keeps the code default";
  EXPECT_EQ(s.owned, std::vector<int>{0});
}

TEST(FieldCodec, BadValuesKeepTheFieldAndNameFileAndMember) {
  // Each row breaks one rule. The number 9223372036854775808 is 2^63, one past the largest
  // int64_t, and has to be refused for its range and not wrap to a negative value. The 1 given for
  // "on" shows that numbers do not count as booleans.
  struct Case {
    const char* json;
    const char* field;  // member path of the problem
    const char* why;    // part of its text
  } cases[] = {
      {R"({"speed": "fast"})", "speed", "must be a number"},
      {R"({"speed": null})", "speed", "must be a number"},
      {R"({"big": 1.5})", "big", "whole number"},
      {R"({"big": 9223372036854775808})", "big", "whole number from"},
      {R"({"balance": -1})", "balance", "from 0"},
      {R"({"on": 1})", "on", "true or false"},
      {R"({"name": 7})", "name", "must be a text"},
      {R"({"points": [[0, "a", 0]]})", "points[0]", "[x, y, z] triple"},
      {R"({"points": [[0, 0]]})", "points[0]", "[x, y, z] triple"},
      {R"({"points": {"x": 1}})", "points", "must be an array"},
      {R"({"owned": [0, 4]})", "owned[1]", "from 0 to 3"},
      {R"({"owned": null})", "owned", "must be an array"},
      {R"({"progress": {"7": 1}})", "progress", "ids 0..3"},
      {R"({"progress": {"x": 1}})", "progress", "ids 0..3"},
      {R"({"progress": {"1": -1}})", "progress", "ids 0..3"},
      {R"({"when": "yesterday"})", "when", "ISO 8601"},
      {R"({"props": {"a": [1]}})", "props.a", "must be a text"},
      {R"({"packs": [{"count": 3}, {"count": 12}]})", "packs[1].count", "from 0 to 9"},
      {R"({"packs": [5]})", "packs[0]", "must be a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Sample s;
    // Comparing the whole written record also catches a change to a field other than the bad one.
    const Json before = WriteFields(s);
    auto problems = Read(c.json, s);
    // Exactly one problem: a bad element is reported at its own path and not again for the list
    // around it. The good packs[0] is still dropped when packs[1].count fails.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "Units/Sample.json");
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_NE(problems[0].why.find(c.why), std::string::npos) << problems[0].why;
    EXPECT_EQ(WriteFields(s), before) << "a bad member leaves the record as it was";
  }
}

// Named entries, pairs and [x, y] points: written as objects and arrays, read back the same.
TEST(FieldCodec, NamedEntriesPairsAndPlanePointsRoundTrip) {
  Clip c;
  c.at = {0.5f, 2.f};
  c.marks = {{0.1f, "hit"}, {2.f, "done"}};
  // Inserted as b then a, but std::map sorts its keys, so a is written first.
  c.named = {{"b", {2, "x"}}, {"a", {1, std::nullopt}}};
  const std::string text = WriteFields(c).dump();
  EXPECT_EQ(text, R"({"at":[0.5,2.0],"marks":[[0.1,"hit"],[2.0,"done"]],)"
                  R"("named":{"a":{"count":1,"label":null},"b":{"count":2,"label":"x"}}})");
  Clip back;
  // This entry must be gone after the read: a map is replaced, not merged with what it held.
  back.named = {{"old", {}}};
  ReadFields(Json::parse(text), back, "clip", [](const FieldProblem& p) { ADD_FAILURE() << p.ToString(); });
  EXPECT_EQ(WriteFields(back).dump(), text);
  // One bad entry keeps the whole map as it was and names the entry.
  std::vector<FieldProblem> problems;
  ReadFields(Json::parse(R"({"named":{"a":{"count":1},"b":{"count":"two"}}})"), back, "clip",
             [&](const FieldProblem& p) { problems.push_back(p); });
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "named.b.count");
  // The size would be 2 either way, since the bad input also names a and b. The label tells the
  // difference: the input gives b none, so "x" can only come from the old entry.
  EXPECT_EQ(back.named.size(), 2u);
  EXPECT_EQ(back.named.at("b").label, "x");
}

TEST(FieldCodec, ScalarsInATextMapReadAsTheirText) {
  Sample s;
  // Numbers and booleans turn into text, with true becoming "True", and a null entry is dropped.
  // Arrays are still refused, as the props.a case above shows.
  ASSERT_TRUE(Read(R"({"props": {"n": 5, "f": 1.5, "t": true, "gone": null, "s": "x"}})", s).empty());
  ASSERT_TRUE(s.props);
  EXPECT_EQ(WriteFields(s)["props"].dump(), R"({"n":"5","f":"1.5","t":"True","s":"x"})");
}

TEST(FieldCodec, ReaderOptionsNullAsMissingAndUnknownMembers) {
  const Json j = Json::parse(R"({"a": null, "b": 2, "_note": "designer", "c": {"d": 1, "e": 2}})");
  std::vector<FieldProblem> problems;
  FieldReader r(j, "f.json", [&](const FieldProblem& p) { problems.push_back(p); });
  // The options are set before the first member is read. The nested reader follows them too, since
  // it reports c.e without being told to track.
  r.NullIsMissing().TrackUnknown();
  float a = 7;
  EXPECT_FALSE(r("a", a));
  EXPECT_EQ(a, 7) << "null reads as missing";
  int d = 0;
  // The callback does read 1 for "d", but the outer value is replaced only if the nested object
  // raised no problem.
  r.Object("c", d, [](FieldReader& inner, int& out) { inner("d", out); });
  EXPECT_EQ(d, 0) << "the nested object had an unknown member, so it did not take";
  // Only "b" is left to report: "a" and "c" were asked for, and a name with a leading underscore
  // passes as a remark. The problem for c.e came earlier, when the nested object ended.
  r.ReportUnknown();
  r.ReportUnknown();  // once only
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].field, "c.e");
  EXPECT_EQ(problems[1].field, "b");
  EXPECT_EQ(problems[1].ToString(), "f.json: b: unknown member (misspelt field name?)");

  // Not an object at all: one problem for the whole, nothing read.
  problems.clear();
  FieldReader top(Json::array(), "g.json", [&](const FieldProblem& p) { problems.push_back(p); });
  // The problem below comes from the constructor, as no member has been asked for yet. Its empty
  // path stands for the whole document.
  EXPECT_FALSE(top.IsObject());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "");
}

TEST(FieldCodec, AThrowingSinkStopsAtTheFirstProblem) {
  Sample s;
  auto thrower = [](const FieldProblem& p) { throw std::runtime_error(p.ToString()); };
  try {
    // Members are taken in the order of Fields, so speed is stored before "on" throws. The
    // exception passes through ReadFields and leaves the record partly read.
    ReadFields(Json::parse(R"({"speed": 3, "on": "no", "name": 1})"), s, "rec", thrower);
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "rec: on: must be true or false, not \"no\"");
  }
  EXPECT_EQ(s.speed, 3.f);
  EXPECT_EQ(s.name, "x") << "members after the bad one were not read";
}

TEST(FieldCodec, FloatsGoOutAsTheShortestDecimal) {
  for (float f : {1.1f, 12.1f, 0.3f, 1e-7f, 3.4028235e38f, -2.5f}) {
    SCOPED_TRACE(f);
    // The result must convert back to the same float and still be short. Widened to double, 1.1f
    // would print as 1.100000023841858, which is over the limit of 14 characters.
    Json j = FloatToJson(f);
    EXPECT_EQ(j.get<float>(), f);
    EXPECT_LE(j.dump().size(), 14u) << j.dump();
  }
  EXPECT_EQ(FloatToJson(1.1f).dump(), "1.1");
}

namespace {
// Enums travel as their number, so B is written as 7, and the text "B" is refused.
enum class Kind { A = 0, B = 7 };
struct Entry {
  Kind kind{};
  int at = 0;
  template <class Self, class V>
  static void Fields(Self& e, V& v) {
    v("kind", e.kind, Required{});
    // Rules can be combined: an absent "at" is reported as missing, and a present 0 by the range.
    v("at", e.at, Required{}, WholeRange{1, 9});
  }
};
struct Holder {
  std::vector<std::shared_ptr<Entry>> entries;
  template <class Self, class V>
  static void Fields(Self& h, V& v) {
    v("entries", h.entries, Required{});
  }
};
}  // namespace

TEST(FieldCodec, RequiredMembersNumberedEnumsAndSharedRecords) {
  Holder h;
  auto shared = std::make_shared<Entry>(Entry{Kind::B, 3});
  h.entries = {shared, shared};  // one record listed twice goes out twice
  EXPECT_EQ(WriteFields(h).dump(), R"({"entries":[{"kind":7,"at":3},{"kind":7,"at":3}]})");

  Holder back;
  std::vector<FieldProblem> problems;
  auto collect = [&](const FieldProblem& p) { problems.push_back(p); };
  ReadFields(WriteFields(h), back, "h", collect);
  ASSERT_TRUE(problems.empty());
  ASSERT_EQ(back.entries.size(), 2u);
  // Compares the pointers, not the contents: sharing is not recorded in the JSON, so two equal
  // records come back.
  EXPECT_NE(back.entries[0], back.entries[1]) << "each entry read is a record of its own";
  EXPECT_EQ(back.entries[1]->kind, Kind::B);

  // std::tuple deduces const char* for each literal. That gives the rows one common type, which
  // the braced list needs.
  for (auto [text, field, why] : {std::tuple{R"({})", "entries", "is missing"},
                                  std::tuple{R"({"entries": [{"kind": 7}]})", "entries[0].at", "is missing"},
                                  std::tuple{R"({"entries": [{"kind": 7, "at": 0}]})", "entries[0].at", "from 1 to 9"},
                                  std::tuple{R"({"entries": [{"kind": "B", "at": 1}]})", "entries[0].kind", "must be a number"}}) {
    SCOPED_TRACE(text);
    problems.clear();
    // A new Holder for each row, so the empty list below shows that a failed read leaves no
    // partial entries.
    Holder x;
    ReadFields(Json::parse(text), x, "h", collect);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, field);
    EXPECT_NE(problems[0].why.find(why), std::string::npos) << problems[0].why;
    EXPECT_TRUE(x.entries.empty());
  }
}
