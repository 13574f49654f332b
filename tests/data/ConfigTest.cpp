/*
 * Checks the remote configuration record and the deployment settings a build is started with.
 * Remote values arrive as text and are converted over a fresh default record, and text that does
 * not convert throws. Deployment settings are set by name and read through VantorConfig::Current,
 * whether or not the VantorConfig component exists. DeploymentSettings::Apply checks numbers for
 * the ad network and the device memory, and reports a refusal by returning false with a message.
 * These settings are static, so the fixture resets the engine and VantorConfig around each of its
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/DesktopAdNetwork.h"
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
  // The shared CONFIG must equal a new record as long as nothing has been fetched, so a test that
  // changes it would have to put it back.
  EXPECT_EQ(RemoteConfig::CONFIG.ToJson(), c.ToJson());
  // Counts the members of the JSON form; adding or removing a field means changing this number.
  EXPECT_EQ(c.ToJson().size(), 13u);
  EXPECT_EQ(c.ToJson().begin().key(), "appVersion");
}

TEST(RemoteConfigRecord, RemoteValuesOverwriteOnlyTheirFieldsOverFreshDefaults) {
  RemoteConfig c = RemoteConfig::FromRemoteValues({{"timeBetweenShowInterstitial", "45"}});
  EXPECT_EQ(c.timeBetweenShowInterstitial, 45.f);
  // The whole record is compared with a default one that has the same single change, so a side
  // effect on another field shows up too.
  EXPECT_EQ(c.ToJson().dump(), [] {
    RemoteConfig d;
    d.timeBetweenShowInterstitial = 45.f;
    return d.ToJson().dump();
  }());

  // Text is converted to the type of its field: "False" is taken with a capital letter, and 12.5
  // is fine for a float. A name the record does not know is skipped without an exception.
  c = RemoteConfig::FromRemoteValues({{"minLevelToShowBanner", "5000000000"},
                                      {"enableAutoOpenBonus", "False"},
                                      {"maxTimeShowBonus", "12.5"},
                                      {"notAField", "whatever"}});
  EXPECT_EQ(c.minLevelToShowBanner, 5000000000LL);  // beyond 32 bits
  EXPECT_FALSE(c.enableAutoOpenBonus);
  EXPECT_EQ(c.maxTimeShowBonus, 12.5f);
}

TEST(RemoteConfigRecord, AValueThatDoesNotConvertIsRefused) {
  // The integer field refuses a word, a fraction and 9999999999, which is too large for it,
  // although minLevelToShowBanner above takes 5000000000. The two fields differ in width.
  for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"minLevelShowBonus", "two"}, {"minLevelShowBonus", "2.5"}, {"minLevelShowBonus", "9999999999"},
           {"enablePadSwipe", "yes"}, {"maxTimeInGameInter", "soon"}, {"appVersion", ""}}) {
    SCOPED_TRACE(std::string(k) + "=" + v);
    EXPECT_THROW(RemoteConfig::FromRemoteValues({{k, v}}), std::invalid_argument);
  }
}

// Shares its name with Vantor::DeploymentSettings, which is why the tests below write the
// namespace out when they call Apply.
struct DeploymentSettings : ::testing::Test {
  void SetUp() override {
    engine::Engine::Instance().Reset();
    VantorConfig::ResetToDefaults();
  }
  void TearDown() override {
    engine::Engine::Instance().Reset();
    VantorConfig::ResetToDefaults();
  }
};

TEST_F(DeploymentSettings, BuiltInValuesAreEmpty) {
  EXPECT_EQ(VantorConfig::Keys().size(), 10u);
  for (const auto& k : VantorConfig::Keys()) EXPECT_EQ(VantorConfig::Current().Get(k), "") << k;
  // Get accepts a name that is not among the keys without throwing, whereas Set answers false for
  // one.
  EXPECT_EQ(VantorConfig::Current().Get("NOT_A_SETTING"), "");
}

TEST_F(DeploymentSettings, SettingsReachTheComponentBeforeAndAfterItExists) {
  EXPECT_TRUE(VantorConfig::Set("MAX_SDK_ID", "key-1"));
  EXPECT_FALSE(VantorConfig::Set("MAX_SDK_KEY", "typo"));
  EXPECT_EQ(VantorConfig::Current().MAX_SDK_ID, "key-1");

  auto* go = engine::GameObject::Create("VantorConfig");
  auto* c = go->AddComponent<VantorConfig>();
  ASSERT_EQ(VantorConfig::INSTANCE, c);
  // The value was set before the component existed, so the component must take over the settings
  // made so far.
  EXPECT_EQ(c->MAX_SDK_ID, "key-1");
  EXPECT_TRUE(VantorConfig::Set("MAX_REWARDED_ID", "r-2"));
  EXPECT_EQ(c->MAX_REWARDED_ID, "r-2");
  // Once the component exists, Current returns the component's own values and not a copy, so Set
  // and direct reads of its fields agree.
  EXPECT_EQ(&VantorConfig::Current(), static_cast<const Vantor::VantorConfigValues*>(c));

  engine::GameObject::Destroy(go);
  engine::Engine::Instance().Tick(0.02f);  // destroys take effect at the end of the frame
  EXPECT_EQ(VantorConfig::INSTANCE, nullptr);
  EXPECT_EQ(VantorConfig::Current().MAX_REWARDED_ID, "r-2");  // the settings outlive the component
}

TEST_F(DeploymentSettings, AdNetworkNumbersAreCheckedBeforeAnythingApplies) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      // Not-a-number passes every range comparison, so it must be refused as text.
      {"adsFillRate", "nan", "adsFillRate must be a number from 0 to 1"},
      {"adsFillRate", "inf", "adsFillRate must be a number from 0 to 1"},
      {"adsFillRate", "0.5x", "adsFillRate must be a number from 0 to 1"},
      {"adsRewardedSeconds", "nan", "adsRewardedSeconds must be a number of seconds"},
      {"adsFailFirstLoads", "2x", "adsFailFirstLoads must be a whole number"},
      {"adsFailFirstLoads", "1.5", "adsFailFirstLoads must be a whole number"},
      {"adsFailFirstLoads", "99999999999", "adsFailFirstLoads must be a whole number"},
      {"adsFailFirstLoads", "-1", "adsFailFirstLoads must be a whole number"},
      {"deviceMemoryMB", "0", "deviceMemoryMB must be a whole number of megabytes above 0"},
      {"deviceMemoryMB", "600MB", "deviceMemoryMB must be a whole number of megabytes above 0"},
  };
  // Kept from before the loop, so the check after it holds whatever the fill rate was at the
  // start.
  const double fillRate = Vantor::DesktopAdNetwork::settings.fillRate;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.text);
    // A new string for each case, so a message left by the case before cannot pass for this one.
    std::string error;
    EXPECT_FALSE(Vantor::DeploymentSettings::Apply({{c.name, c.text}}, error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(Vantor::DesktopAdNetwork::settings.fillRate, fillRate);
  EXPECT_EQ(engine::Application::systemMemoryOverrideMB, 0) << "a refused device memory is not applied";
}

TEST_F(DeploymentSettings, DeviceMemoryPretendsToBeAPhone) {
  // What the quality tier is chosen from when the game starts (--set deviceMemoryMB=600).
  std::string error;
  ASSERT_TRUE(Vantor::DeploymentSettings::Apply({{"deviceMemoryMB", "600"}}, error)) << error;
  EXPECT_EQ(engine::Application::systemMemorySize(), 600);
  // The override is a static that the fixture does not set back itself. Left at 600, it would fail
  // the test above that expects 0 if that one ran later.
  engine::Application::systemMemoryOverrideMB = 0;
}
