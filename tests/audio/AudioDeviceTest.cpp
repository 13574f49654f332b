// The device and clips: opening with fallback, loading WAV and OGG, refusing bad input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Application.h"
#include "tools/soundgen/wav.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

soundgen::Buffer Tone(double seconds) {
  soundgen::Buffer b(soundgen::Samples(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0.5f * static_cast<float>(std::sin(2 * soundgen::kPi * 440.0 * i / soundgen::kRate));
  return b;
}

}  // namespace

TEST(AudioDevice, FallsBackToDummyWhenTheDriverCannotOpen) {
  AudioDevice::Close();
  ASSERT_TRUE(AudioDevice::Open("no_such_driver"));
  EXPECT_EQ(AudioDevice::DriverName(), "dummy");
  EXPECT_GT(AudioDevice::Frequency(), 0);
  EXPECT_EQ(AudioDevice::OutputChannels(), 2);
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::IsOpen());
  // Loading a clip opens the device again on its own.
  EXPECT_NE(AudioClip::Load(std::string(TS_BINARY_DIR) + "/data/Sounds/UI_btnClick.wav"), nullptr);
  EXPECT_TRUE(AudioDevice::IsOpen());
}

TEST(AudioClip, LoadsGeneratedWavWithItsLength) {
  auto clip = AudioClip::Load(std::string(TS_BINARY_DIR) + "/data/Sounds/hero_atk.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "hero_atk");
  soundgen::WavData wav;
  std::string error;
  ASSERT_TRUE(soundgen::ReadWav(std::string(TS_BINARY_DIR) + "/data/Sounds/hero_atk.wav", wav, error)) << error;
  EXPECT_NEAR(clip->Length(), double(wav.samples.size()) / wav.sampleRate, 0.002);
}

TEST(AudioClip, DecodesOggAndResamplesToTheDevice) {
  // 0.25 s of 440 Hz at 22.05 kHz: the mixer converts it, the length must survive.
  auto clip = AudioClip::Load(std::string(TS_SOURCE_DIR) + "/tests/audio/data/tone_440hz_250ms.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.25, 0.01);
}

TEST(AudioClip, DecodedClipsHoldOnlyTheirSamples) {
  // The mixer converts into a buffer with room for its steps (twice the result for a mono
  // file); a clip that kept it would hold double what it plays.
  const auto tone = soundgen::EncodeWav(Tone(0.4));
  const AudioClipPtr clips[] = {
      AudioClip::Load(std::string(TS_BINARY_DIR) + "/data/Sounds/boss_roar.wav"),
      AudioClip::Load(std::string(TS_SOURCE_DIR) + "/tests/audio/data/tone_440hz_250ms.ogg"),
      AudioClip::FromMemory(tone.data(), tone.size(), "tone"),
  };
  for (const auto& clip : clips) {
    ASSERT_NE(clip, nullptr);
    SCOPED_TRACE(clip->name());
    const double played = clip->Length() * AudioDevice::Frequency() * AudioDevice::OutputChannels() * 2;
    EXPECT_GE(double(clip->bytesHeld()), played);
    EXPECT_LE(double(clip->bytesHeld()), played + 4096) << "conversion room kept (a page of rounding allowed)";
  }
}

TEST(AudioClip, FromMemoryKeepsTheGivenName) {
  auto bytes = soundgen::EncodeWav(Tone(0.5));
  auto clip = AudioClip::FromMemory(bytes.data(), bytes.size(), "tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_NEAR(clip->Length(), 0.5, 0.002);
}

TEST(AudioClip, BadInputGivesNoClip) {
  EXPECT_EQ(AudioClip::Load(std::string(TS_BINARY_DIR) + "/data/Sounds/no_such_sound.wav"), nullptr);
  // A text file, and a WAV cut off in the middle of its header.
  EXPECT_EQ(AudioClip::Load(std::string(TS_SOURCE_DIR) + "/tests/audio/CMakeLists.txt"), nullptr);
  auto bytes = soundgen::EncodeWav(Tone(0.1));
  EXPECT_EQ(AudioClip::FromMemory(bytes.data(), 20, "cut"), nullptr);
  std::vector<std::uint8_t> noise(4096, 0xAB);
  EXPECT_EQ(AudioClip::FromMemory(noise.data(), noise.size(), "noise"), nullptr);
}

TEST(AudioClip, ClipsOfAnEarlierDeviceAreRefusedNotMisplayed) {
  auto bytes = soundgen::EncodeWav(Tone(0.3));
  auto clip = AudioClip::FromMemory(bytes.data(), bytes.size(), "old");
  ASSERT_NE(clip, nullptr);
  AudioDevice::Close();
  ASSERT_TRUE(AudioDevice::Open());
  AudioPlayer p;
  p.SetClip(clip);
  p.Play();
  EXPECT_FALSE(p.IsPlaying());
}

TEST(AudioDevice, HeadlessRunsNeverTouchTheRealDevice) {
  // Even when the environment asks for another driver.
  AudioDevice::Close();
  const char* env = SDL_getenv("SDL_AUDIODRIVER");
  std::string before = env ? env : "";
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  engine::Application::headless = true;
  bool opened = AudioDevice::Open();
  engine::Application::headless = false;
  SDL_setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  ASSERT_TRUE(opened);
  EXPECT_EQ(AudioDevice::DriverName(), "dummy");
}
