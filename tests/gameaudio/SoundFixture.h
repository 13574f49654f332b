#pragma once
// A running world with a sound manager, the real generated sounds and a scratch resource
// root for deliberately bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundItem.h"
#include "game/core/GameData.h"

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::AudioDevice::Open());
    scratch_ = std::filesystem::temp_directory_path() / ("turnstrike_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch_ / "Sounds");
    std::ofstream(scratch_ / "Sounds" / "not_a_clip.wav") << "this is text, not audio";
    engine::Resources::SetRoots({std::string(TS_SOURCE_DIR) + "/data", std::string(TS_BINARY_DIR) + "/data", scratch_.string()});
    GameData::userData = UserData{};
  }
  void TearDown() override {
    engine::Engine::Instance().Reset();
    std::filesystem::remove_all(scratch_);
  }

  // A manager as a scene would set it up: fields first, then created.
  SoundController* MakeController(int numSoundInit = 5, bool musicOn = true, bool soundOn = true) {
    engine::Engine& e = engine::Engine::Instance();
    engine::GameObject* go = engine::GameObject::Create("SoundController");
    e.SuspendLifecycle(true);
    auto* sc = go->AddComponent<SoundController>();
    sc->numSoundInit = numSoundInit;
    sc->isMusicOn = musicOn;
    sc->isSoundOn = soundOn;
    sc->musicClipDefault = engine::AudioSource::LoadClip("Sounds/bgm_gameplay3");
    e.SuspendLifecycle(false);
    e.ActivateTree(go);
    return sc;
  }

  // Advances game frames of `step` seconds for `seconds`.
  static void Run(float seconds, float step = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) engine::Engine::Instance().Tick(step);
  }

  static engine::AudioPlayer& Music(SoundController* sc) { return sc->musicSource->player(); }
  static std::string MusicName(SoundController* sc) {
    return Music(sc).clip() ? Music(sc).clip()->name() : std::string("(none)");
  }

  std::filesystem::path scratch_;
};
