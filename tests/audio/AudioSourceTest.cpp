// The scene components: an AudioSource built from prefab fields, following its object, and
// the listener following its object.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"

using namespace engine;

namespace {

// Each test gets an open device, a resource root and registered component types. The engine
// singleton and the listener pose are shared by the whole process, so teardown puts both back;
// otherwise the turned listener of the positional test would carry over into the next one.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AudioDevice::Open());
    Resources::SetRoots({std::string(TS_BINARY_DIR) + "/data"});
    // The "type" string in a prefab's JSON has to match a name registered here, so registration
    // comes before any InstantiateJson call.
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListenerComponent>("AudioListener");
  }
  void TearDown() override {
    Engine::Instance().Reset();
    AudioListener::Set(glm::vec3(0), glm::quat(1, 0, 0, 0));
  }
};

}  // namespace

TEST_F(AudioSourceTest, BuiltFromPrefabFieldsAndPlaysOnAwake) {
  Json prefab = Json::parse(R"({"name": "Beam", "components": [{"type": "AudioSource",
      "clip": "Sounds/monster_beam", "loop": true, "volume": 0.5, "spatialBlend": 1,
      "minDistance": 4, "maxDistance": 40, "playOnAwake": true}]})");
  GameObject* go = Prefab::InstantiateJson(prefab);
  auto* src = go->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  // Fatal check, because the next line dereferences the clip.
  ASSERT_NE(src->player().clip(), nullptr);
  EXPECT_EQ(src->player().clip()->name(), "monster_beam");
  EXPECT_TRUE(src->player().loop());
  EXPECT_FLOAT_EQ(src->player().volume(), 0.5f);
  EXPECT_FLOAT_EQ(src->player().spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(src->player().minDistance(), 4.0f);
  EXPECT_FLOAT_EQ(src->player().maxDistance(), 40.0f);
  EXPECT_TRUE(src->isPlaying());
  // Hiding the object silences it; showing it again plays it again.
  go->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, AMissingClipIsReportedNotFatal) {
  Json prefab = Json::parse(R"({"name": "Quiet", "components": [{"type": "AudioSource",
      "clip": "Sounds/no_such_sound", "playOnAwake": true}]})");
  GameObject* go = Prefab::InstantiateJson(prefab);
  auto* src = go->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  // The component is still built, with a null clip, and playOnAwake then leaves it silent.
  EXPECT_EQ(src->player().clip(), nullptr);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PositionalSourcesFollowTheirObjectAndTheListener) {
  GameObject* ears = GameObject::Create("Camera");
  ears->AddComponent<AudioListenerComponent>();
  GameObject* thing = GameObject::Create("Thing");
  auto* src = thing->AddComponent<AudioSource>();
  src->player().SetClip(AudioSource::LoadClip("Sounds/monster_beam"));
  // Looping keeps the clip from running out while the gains are being compared.
  src->player().SetLoop(true);
  src->player().SetSpatialBlend(1.0f);
  thing->transform()->SetPosition({0, 0, 1});
  src->Play();
  // The unrotated listener at the origin faces +Z, so a source at (0, 0, 1) is straight ahead and
  // both sides get equal gain.
  EXPECT_NEAR(src->player().appliedGain().left, src->player().appliedGain().right, 1e-4);

  thing->transform()->SetPosition({1, 0, 0});  // to the listener's right
  // Moving the transform alone is not enough for the check: the gains are read after a frame has
  // run.
  Engine::Instance().Tick(0.02f);
  EXPECT_LT(src->player().appliedGain().left, 0.01f);
  EXPECT_GT(src->player().appliedGain().right, 0.99f);

  // The listener turns round to face -Z: the thing is now on its left.
  ears->transform()->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  // Two frames make the result independent of whether source or listener updates first. The half
  // turn about Y maps the source's (1, 0, 0) to (-1, 0, 0) in listener space, which swaps the
  // sides.
  Engine::Instance().Tick(0.02f);
  Engine::Instance().Tick(0.02f);
  EXPECT_GT(src->player().appliedGain().left, 0.99f);
  EXPECT_LT(src->player().appliedGain().right, 0.01f);
}
