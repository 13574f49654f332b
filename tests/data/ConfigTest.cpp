#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Resources.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorConfig.h"

using Vantor::VantorConfig;

TEST(RemoteConfigRecord, DefaultsHoldWithoutAnyFetch) {
  const RemoteConfig c;
  EXPECT_TRUE(c.enablePadSwipe);
  EXPECT_EQ(c.minLevelToShowInterstitial, 3);
  EXPECT_EQ(c.timeBetweenShowInterstitial, 30.f);
  EXPECT_EQ(c.minLevelInGameInter, 4);
  EXPECT_EQ(c.maxTimeInGameInter, 60.f);
  EXPECT_EQ(RemoteConfig::CONFIG.ToJson(), c.ToJson());
  EXPECT_EQ(c.ToJson().size(), 13u);
  EXPECT_EQ(c.ToJson().begin().key(), "appVersion");
}

TEST(RemoteConfigRecord, RemoteValuesOverwriteOnlyTheirFieldsOverFreshDefaults) {
  RemoteConfig c = RemoteConfig::FromRemoteValues({{"timeBetweenShowInterstitial", "45"}});
  EXPECT_EQ(c.timeBetweenShowInterstitial, 45.f);
  EXPECT_EQ(c.ToJson().dump(), [] {
    RemoteConfig d;
    d.timeBetweenShowInterstitial = 45.f;
    return d.ToJson().dump();
  }());

  c = RemoteConfig::FromRemoteValues({{"minLevelToShowBanner", "5000000000"},
                                      {"enableAutoOpenBonus", "False"},
                                      {"maxTimeShowBonus", "12.5"},
                                      {"notAField", "whatever"}});
  EXPECT_EQ(c.minLevelToShowBanner, 5000000000LL);  // beyond 32 bits
  EXPECT_FALSE(c.enableAutoOpenBonus);
  EXPECT_EQ(c.maxTimeShowBonus, 12.5f);
}

TEST(RemoteConfigRecord, AValueThatDoesNotConvertIsRefused) {
  for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"minLevelShowBonus", "two"}, {"minLevelShowBonus", "2.5"}, {"minLevelShowBonus", "9999999999"},
           {"enablePadSwipe", "yes"}, {"maxTimeInGameInter", "soon"}, {"appVersion", ""}}) {
    SCOPED_TRACE(std::string(k) + "=" + v);
    EXPECT_THROW(RemoteConfig::FromRemoteValues({{k, v}}), std::invalid_argument);
  }
}

struct DeploymentSettings : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    VantorConfig::ResetToDefaults();
    dir = std::filesystem::temp_directory_path() / ("ts_deploy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    VantorConfig::ResetToDefaults();
    std::filesystem::remove_all(dir);
  }
  std::string File(const std::string& text) {
    auto p = dir / "deploy.json";
    std::ofstream(p) << text;
    return p.string();
  }
};

TEST_F(DeploymentSettings, BuiltInValuesAreEmptyAndTheShippedFileKeepsThemSo) {
  for (const auto& k : VantorConfig::Keys()) EXPECT_EQ(VantorConfig::Current().Get(k), "") << k;
  engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
  std::string error;
  EXPECT_TRUE(VantorConfig::LoadDeployment(error)) << error;
  for (const auto& k : VantorConfig::Keys()) EXPECT_EQ(VantorConfig::Current().Get(k), "") << k;
  EXPECT_EQ(VantorConfig::Keys().size(), 10u);
}

TEST_F(DeploymentSettings, FileThenCommandLineOverride) {
  std::string error;
  ASSERT_TRUE(VantorConfig::LoadFile(File(R"({"MAX_SDK_ID": "from-file", "MAX_REWARDED_ID": "r1", "_note": "x"})"),
                                     error))
      << error;
  EXPECT_EQ(VantorConfig::Current().MAX_SDK_ID, "from-file");
  EXPECT_TRUE(VantorConfig::Set("MAX_SDK_ID", "from-command-line"));
  EXPECT_FALSE(VantorConfig::Set("MAX_SDK_KEY", "typo"));
  EXPECT_EQ(VantorConfig::Current().MAX_SDK_ID, "from-command-line");
  EXPECT_EQ(VantorConfig::Current().MAX_REWARDED_ID, "r1");
  EXPECT_EQ(VantorConfig::Current().MAX_INTERSTITIAL_ID, "");
}

TEST_F(DeploymentSettings, BadFilesAreReportedAndKeepWhatIsValid) {
  std::string error;
  EXPECT_TRUE(VantorConfig::LoadFile((dir / "absent.json").string(), error));  // no file: built-in values
  EXPECT_FALSE(VantorConfig::LoadFile(File("{\"MAX_SDK_ID\": "), error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
  EXPECT_FALSE(VantorConfig::LoadFile(File("[1, 2]"), error));
  error.clear();
  EXPECT_FALSE(VantorConfig::LoadFile(File(R"({"ADJUST_APP_TOKEN": "t", "MAX_SDK": "k", "MAX_REWARDED_ID": 7})"), error));
  EXPECT_NE(error.find("MAX_SDK is not a deployment setting"), std::string::npos) << error;
  EXPECT_NE(error.find("MAX_REWARDED_ID must be a text"), std::string::npos) << error;
  EXPECT_EQ(error.find("\"t\""), std::string::npos) << "values are never echoed";
  EXPECT_EQ(VantorConfig::Current().ADJUST_APP_TOKEN, "t");
}
