/*
 * Checks the basic services under engine/io: encryption and Base64, the random stream, ISO times,
 * resource lookup, text parsing and files opened as bytes. Each test stands alone, but Random and
 * Resources keep their state for the whole process. The random tests therefore seed the stream
 * before drawing, and the resource tests finish by setting the roots back to "data". Tests that
 * need files write them into temporary folders of their own and then look them up through the
 * engine. Refused input is checked beside accepted input, because the kind of refusal differs:
 * some calls throw, others return an empty result or false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Crypto.h"
#include "engine/io/DateTime.h"
#include "engine/io/FileBytes.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Text.h"
#include <glm/glm.hpp>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {
// The process id keeps runs at the same time apart. Anything left under the same name is wiped
// first, so two folders used together need different names.
std::string TempDir(const std::string& name) {
  auto d = fs::temp_directory_path() / ("ts_io_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}
}  // namespace

TEST(Crypto, TripleDesMatchesAnIndependentImplementation) {
  // Vectors computed with Python's cryptography package (MD5 key, 3DES-ECB, PKCS#7, Base64).
  struct V {
    const char *key, *plain, *cipher;
  } vectors[] = {
      {"T7rnStr1keV4ntorK3y9", "remote_pref", "wMkNbyvdOp/gG79ajOoxdg=="},
      {"T7rnStr1keV4ntorK3y9", "", "MTbHvA7UQc0="},
      {"abcdefghij0123456789", "{\"a\":1,\"name\":\"h\xc3\xa9ros\"}", "Lb13c32oKHloqbjhf7bY/GsKXLRRosgv"},
  };
  // Both directions are compared with fixed text, since a plain round trip would also pass if
  // encryption and decryption shared a mistake. As an example of the padding, the 11 bytes of
  // "remote_pref" are filled with 5 more to 16, which gives 24 Base64 characters.
  for (const auto& v : vectors) {
    std::string key = crypto::Md5(v.key);
    EXPECT_EQ(crypto::Base64Encode(crypto::TripleDesEcbEncrypt(key, v.plain)), v.cipher);
    EXPECT_EQ(crypto::TripleDesEcbDecrypt(key, crypto::Base64Decode(v.cipher)), v.plain);
  }
}

TEST(Crypto, BadInputIsAnError) {
  std::string key = crypto::Md5("k");
  // Three characters are no whole group of four. The next input has the right length but holds a
  // character outside the Base64 alphabet.
  EXPECT_THROW(crypto::Base64Decode("abc"), crypto::CryptoError);
  EXPECT_THROW(crypto::Base64Decode("ab$="), crypto::CryptoError);
  EXPECT_THROW(crypto::TripleDesEcbDecrypt(key, "1234567"), crypto::CryptoError);        // not a block
  EXPECT_THROW(crypto::TripleDesEcbDecrypt(key, std::string(8, 'x')), crypto::CryptoError);  // bad padding
  // Two bytes encode to "YWI=", so the decoder has to drop the byte that the padding sign stands
  // for.
  EXPECT_EQ(crypto::Base64Decode(crypto::Base64Encode("ab")), "ab");
}

TEST(Random, RangesAndRepeatability) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);  // upper bound exclusive
    first.push_back(v);
    // The float bounds are both allowed, unlike the upper integer bound. These extra draws also
    // move the stream, so the replay below has to repeat them.
    float f = Random::Range(-1.f, 1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 1.f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f);
  }
  // Equal bounds leave no number below the upper one, so the lower bound is returned.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(42);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Random::Range(3, 7), first[static_cast<size_t>(i)]);
    // The results are thrown away but the draws are needed: without them the next integer would
    // come from another place in the stream.
    Random::Range(-1.f, 1.f);
    Random::insideUnitSphere();
  }
}

// A point's components come from the stream in one fixed order, last component first, on
// every compiler and CPU (an argument list's order of evaluation is not fixed: arm64 builds
// once drew mirrored points and parted from x86-64 replays).
TEST(Random, PointsTakeTheirComponentsFromTheStreamLastFirst) {
  for (int seed : {1, 7, 42, 2024}) {
    Random::InitState(seed);
    // Saved so that the same draws can be replayed by hand, first for the sphere and then for the
    // circle.
    const Random::State start = Random::state();
    const glm::vec3 p = Random::insideUnitSphere();
    Random::setState(start);
    float z, y, x;
    // Points are drawn in the cube from -1 to 1 and drawn again while they lie outside the unit
    // sphere. Each retry uses three more draws, so exact equality needs the same retries as well
    // as the same order. Separate statements fix that order as z, y, x.
    do {
      z = Random::Range(-1.f, 1.f);
      y = Random::Range(-1.f, 1.f);
      x = Random::Range(-1.f, 1.f);
    } while (x * x + y * y + z * z > 1.f);
    EXPECT_EQ(p, glm::vec3(x, y, z)) << "seed " << seed;
    Random::setState(start);
    const glm::vec2 c = Random::insideUnitCircle();
    Random::setState(start);
    // The circle takes two draws for each try, y before x, and starts again from the saved state.
    do {
      y = Random::Range(-1.f, 1.f);
      x = Random::Range(-1.f, 1.f);
    } while (x * x + y * y > 1.f);
    EXPECT_EQ(c, glm::vec2(x, y)) << "seed " << seed;
  }
}

// The far years among the refused texts are well formed. A signed 64-bit count of nanoseconds
// reaches only about 292 years to either side of its epoch, so 4052 and 1200 can't be held.
TEST(DateTime, IsoRoundTripKeepsOffsetAndFraction) {
  auto d = DateTime::ParseIso("2026-12-23T14:05:09.1234567+01:00");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ToIso(), "2026-12-23T14:05:09.1234567+01:00");
  EXPECT_EQ(d->Day(), 23);
  auto later = DateTime::ParseIso("2027-01-23T14:05:09.0000000+01:00");
  EXPECT_FALSE(d->SameDate(*later));  // same day of month, another month
  auto now = DateTime::Now();
  auto back = DateTime::ParseIso(now.ToIso());
  ASSERT_TRUE(back);
  // The text carries seven fractional digits, steps of 100 ns, so finer clock digits may be lost.
  // The tolerance of one microsecond covers that.
  EXPECT_NEAR(back->SecondsSince(now), 0.0, 1e-6);
  // Years past the clock's 64-bit nanoseconds (found by the record fuzzer), negative fields,
  // offsets beyond a day.
  for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00", "2026-12-23T14:05:09.+01:00", "2026-12-23T14:05:09x",
                          "4052-03-05T09:10:11.5000000-04:00", "1200-01-01T00:00:00Z", "2026-12-23T-1:05:09Z",
                          "2026-12-23T14:05:09+99:00", "2026-12-23T14:05:09+01:-5"})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

TEST(Resources, PathsStayInsideTheirRootAndRootsMerge) {
  std::string a = TempDir("resA"), b = TempDir("resB");
  fs::create_directories(a + "/Cat");
  fs::create_directories(b + "/Cat");
  std::ofstream(a + "/Cat/x.json") << R"({"from":"a"})";
  std::ofstream(b + "/Cat/x.json") << R"({"from":"b"})";
  std::ofstream(b + "/Cat/y.json") << R"({"from":"b"})";
  std::ofstream(b + "/Cat/bad.json") << "{";
  // The order sets the priority: Cat/x exists in both roots and is read from a, while Cat/y is
  // found only in b.
  Resources::SetRoots({a, b});
  EXPECT_EQ(Resources::RequireJson("Cat/x")["from"], "a");
  EXPECT_EQ(Resources::RequireJson("Cat/y")["from"], "b");
  // A file that exists but does not parse throws, while a path that finds nothing gives an empty
  // result. In LoadAll one broken file fails the whole folder.
  EXPECT_THROW(Resources::LoadJson("Cat/bad"), ResourceError);
  EXPECT_THROW(Resources::LoadAll("Cat"), ResourceError);
  // This path leads to a real file beside the root, so the empty result comes from the refusal to
  // leave the root, not from a file that isn't there.
  EXPECT_FALSE(Resources::LoadJson("../" + fs::path(a).filename().string() + "/Cat/x"));
  EXPECT_FALSE(Resources::FindFile("/etc/passwd", {""}));
  fs::remove(b + "/Cat/bad.json");
  // Merged by name: x is listed once, from the first root, and y is added from the second.
  auto all = Resources::LoadAll("Cat");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "x");
  EXPECT_EQ(all[0].json["from"], "a");
  Resources::SetRoots({"data"});
}

// Generated sounds kept apart from a designer's data folder: found, but only under their
// own folder, after the data's own files, and gone with the next SetRoots.
TEST(Resources, AMountedFolderServesOnlyItsOwnPaths) {
  std::string data = TempDir("resData"), gen = TempDir("resGen");
  fs::create_directories(data + "/Cat");
  fs::create_directories(data + "/Sounds");
  fs::create_directories(gen + "/Cat");
  std::ofstream(data + "/Cat/x.json") << R"({"from":"data"})";
  // The same name is in both folders, to show which one wins.
  std::ofstream(data + "/Sounds/own.wav") << "RIFF";
  std::ofstream(gen + "/own.wav") << "RIFF";
  std::ofstream(gen + "/hit.wav") << "RIFF";
  std::ofstream(gen + "/Cat/y.json") << R"({"from":"gen"})";
  Resources::SetRoots({data});
  // The mount name is taken off the path: Sounds/hit is looked up as hit inside gen.
  Resources::MountFolder("Sounds", gen);
  EXPECT_EQ(Resources::FindFile("Sounds/hit", {".wav"}), gen + "/hit.wav");
  EXPECT_EQ(Resources::FindFile("Sounds/own", {".wav"}), data + "/Sounds/own.wav");  // the data's own first
  EXPECT_FALSE(Resources::FindFile("Cat/y"));  // the mount is no root
  // The mount name has to match a whole path segment, not just the first letters.
  EXPECT_FALSE(Resources::FindFile("Soundsx/hit", {".wav"}));
  EXPECT_FALSE(Resources::FindFile("Sounds/../Cat/y"));
  // Only x from data is listed: gen/Cat/y.json exists, but a mount adds nothing to the folders of
  // the roots.
  EXPECT_EQ(Resources::LoadAll("Cat").size(), 1u);
  Resources::SetRoots({data});
  EXPECT_FALSE(Resources::FindFile("Sounds/hit", {".wav"}));
  Resources::SetRoots({"data"});
}

TEST(Text, IntegersMustFillTheTextAndFitTheType) {
  EXPECT_EQ(ParseInteger<int32_t>("42"), 42);
  EXPECT_EQ(ParseInteger<int32_t>("+7"), 7);
  // The lowest value has a magnitude one above the highest, so 2147483648 is accepted only with
  // its minus sign.
  EXPECT_EQ(ParseInteger<int32_t>("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseInteger<int64_t>("5000000000"), 5000000000LL);
  for (const char* bad : {"", "+", "-", "12abc", "1.5", " 3", "3 ", "2147483648", "0x10", "++1", "+-1"})
    EXPECT_EQ(ParseInteger<int32_t>(bad), std::nullopt) << '"' << bad << '"';
  // The parser refuses blanks itself, as " 3" above shows, so callers that allow them trim first.
  EXPECT_EQ(ParseInteger<int32_t>(Trim(" \t3\n")), 3);
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim(" \r\n"), "");
}

TEST(Text, NumbersMustFillTheTextAndBeFinite) {
  EXPECT_EQ(ParseNumber<float>("1.5"), 1.5f);
  EXPECT_EQ(ParseNumber<float>("+2"), 2.f);
  EXPECT_EQ(ParseNumber<double>("-1e3"), -1000.0);
  // Overflow is refused and does not become infinity, and the words and hex forms that strtof
  // would take are refused too.
  for (const char* bad : {"", "+", "nan", "inf", "-inf", "1.5x", " 1", "1e999", "+-1", "0x1p3"})
    EXPECT_EQ(ParseNumber<float>(bad), std::nullopt) << '"' << bad << '"';
}

TEST(FileBytes, MapsWhatItCanAndRefusesWhatIsNoFile) {
  const fs::path dir = TempDir("bytes");
  // Larger than 65536 bytes, so the file covers more than one memory page even where pages are 64
  // KB.
  std::string text(70000, '\0');
  // i * 7 alone repeats every 256 bytes, which would make all pages look alike. The slow i / 300
  // term makes them differ, so a page in the wrong place shows up.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 300);
  std::ofstream(dir / "font.ttf", std::ios::binary) << text;
  std::ofstream(dir / "empty.ttf", std::ios::binary).flush();
  struct Case {
    std::string name;
    bool ok;
  };
  // "" names the folder itself.
  for (const Case& c : {Case{"font.ttf", true}, Case{"empty.ttf", false}, Case{"missing.ttf", false}, Case{"", false}}) {
    SCOPED_TRACE(c.name);
    FileBytes f;
    EXPECT_EQ(f.Open((dir / c.name).string()), c.ok);
    if (!c.ok) {
      EXPECT_EQ(f.size(), 0u);
      continue;
    }
    EXPECT_TRUE(f.mapped());
    ASSERT_EQ(f.size(), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data()), f.size()), text);
    // Opening again replaces the mapping; closing leaves nothing behind.
    EXPECT_FALSE(f.Open((dir / "missing.ttf").string()));
    EXPECT_EQ(f.data(), nullptr);
  }
  fs::remove_all(dir);
}
