// Players on the running mixer (dummy driver: it mixes in real time, so waits are real).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include <SDL_mixer.h>
#include "tools/soundgen/wav.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

AudioClipPtr ToneClip(double seconds, const std::string& name = "tone") {
  soundgen::Buffer b(soundgen::Samples(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0.5f * static_cast<float>(std::sin(2 * soundgen::kPi * 440.0 * i / soundgen::kRate));
  auto bytes = soundgen::EncodeWav(b);
  return AudioClip::FromMemory(bytes.data(), bytes.size(), name);
}

// Polls until the player stops, up to a limit; returns the time it took.
std::chrono::milliseconds WaitUntilStopped(const AudioPlayer& p, std::chrono::milliseconds limit) {
  auto start = std::chrono::steady_clock::now();
  while (p.IsPlaying() && std::chrono::steady_clock::now() - start < limit) std::this_thread::sleep_for(5ms);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AudioDevice::Open());
    AudioListener::Set(glm::vec3(0), glm::quat(1, 0, 0, 0));
  }
};

}  // namespace

TEST_F(AudioPlayerTest, PlaysOnceAndStopsWhenTheClipEnds) {
  AudioPlayer p;
  p.SetClip(ToneClip(0.15));
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  auto took = WaitUntilStopped(p, 2000ms);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_GE(took.count(), 80);  // it really played, not dropped at once
}

TEST_F(AudioPlayerTest, LoopKeepsPlayingUntilStopped) {
  AudioPlayer p;
  p.SetClip(ToneClip(0.05));
  p.SetLoop(true);
  p.Play();
  std::this_thread::sleep_for(250ms);
  EXPECT_TRUE(p.IsPlaying());
  p.Stop();
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(AudioPlayerTest, NothingToPlayIsNotAnError) {
  AudioPlayer p;
  p.Play();
  EXPECT_FALSE(p.IsPlaying());
  p.Stop();
  p.SetClip(nullptr);
  p.Play();
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(AudioPlayerTest, ChangingTheClipStopsTheOldOne) {
  AudioPlayer p;
  p.SetClip(ToneClip(1.0, "a"));
  p.Play();
  ASSERT_TRUE(p.IsPlaying());
  p.SetClip(ToneClip(1.0, "b"));
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
}

TEST_F(AudioPlayerTest, ManyPlayersAtOnceGrowTheMixerInsteadOfCuttingSounds) {
  auto clip = ToneClip(1.0);
  std::vector<std::unique_ptr<AudioPlayer>> players;
  for (int i = 0; i < 40; ++i) {
    players.push_back(std::make_unique<AudioPlayer>());
    players.back()->SetClip(clip);
    players.back()->Play();
  }
  EXPECT_GE(AudioDevice::MixChannels(), 40);
  for (auto& p : players) EXPECT_TRUE(p->IsPlaying());
  // A player that finished gives its channel to the next one, without disturbing the others.
  players[3]->Stop();
  AudioPlayer extra;
  extra.SetClip(clip);
  extra.Play();
  EXPECT_TRUE(extra.IsPlaying());
  EXPECT_FALSE(players[3]->IsPlaying());
  EXPECT_TRUE(players[4]->IsPlaying());
}

TEST_F(AudioPlayerTest, DestroyingAPlayerSilencesItsChannel) {
  auto clip = ToneClip(2.0);
  int before = 0;
  {
    AudioPlayer p;
    p.SetClip(clip);
    p.Play();
    before = Mix_Playing(-1);
  }
  EXPECT_EQ(Mix_Playing(-1), before - 1);
}

TEST_F(AudioPlayerTest, VolumeAndPositionApplyWhilePlaying) {
  AudioPlayer p;
  p.SetClip(ToneClip(1.0));
  p.SetSpatialBlend(1.0f);
  p.SetDistances(1.0f, 100.0f);
  p.SetPosition({0, 0, 2});
  p.Play();
  EXPECT_NEAR(p.appliedGain().left, 0.5f, 1e-3);
  p.SetVolume(0.5f);
  EXPECT_NEAR(p.appliedGain().right, 0.25f, 1e-3);
  // The listener walks up to the source: Refresh picks the new pose up.
  AudioListener::Set({0, 0, 1.5f}, glm::quat(1, 0, 0, 0));
  p.Refresh();
  EXPECT_NEAR(p.appliedGain().left, 0.5f, 1e-3);
}

TEST_F(AudioPlayerTest, WithAGameClockSoundsEndByThatClock) {
  double now = 100.0;
  AudioDevice::SetClock([&] { return now; });
  AudioPlayer once, looped;
  once.SetClip(ToneClip(0.5));
  looped.SetClip(ToneClip(0.5));
  looped.SetLoop(true);
  once.Play();
  looped.Play();
  now += 0.4;
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_NEAR(once.PlaybackTime(), 0.4, 1e-6);
  EXPECT_NEAR(looped.PlaybackTime(), 0.4, 1e-6);
  now += 0.2;  // past the clip's length by the clock, though the mixer is still on it
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.PlaybackTime(), 0.0);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_NEAR(looped.PlaybackTime(), 0.1, 1e-6);  // wrapped round
  // Its channel is free for the next sound at once.
  int before = AudioDevice::MixChannels();
  std::vector<std::unique_ptr<AudioPlayer>> more;
  for (int i = 0; i < before - 1; ++i) {
    more.push_back(std::make_unique<AudioPlayer>());
    more.back()->SetClip(ToneClip(5.0));
    more.back()->Play();
  }
  EXPECT_EQ(AudioDevice::MixChannels(), before);
  AudioDevice::SetClock({});
  EXPECT_FALSE(AudioDevice::HasClock());
}
