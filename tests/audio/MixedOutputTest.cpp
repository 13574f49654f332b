// What the mixer actually produced: SDL's disk driver writes the mixed stream to a file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "tools/soundgen/wav.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

struct ChannelLevels {
  double left = 0, right = 0;
};

// Opens the disk driver, runs `play`, waits for `seconds` of output, and returns what was
// mixed (16-bit stereo frames).
template <class F>
std::vector<std::int16_t> MixSamples(double seconds, F&& play) {
  // One file per process: CTest runs test cases side by side.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("turnstrike_mix_" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(file);
  SDL_setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
  AudioDevice::Close();
  if (!AudioDevice::Open("disk") || AudioDevice::DriverName() != "disk") {
    ADD_FAILURE() << "disk driver unavailable";
    return {};
  }
  {
    AudioPlayer player;
    play(player);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  }
  AudioDevice::Close();
  AudioDevice::Open();  // back to the normal device for the other tests
  std::ifstream f(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The same, measured: the RMS level of each side.
template <class F>
ChannelLevels MixToDisk(double seconds, F&& play) {
  const auto s = MixSamples(seconds, std::forward<F>(play));
  ChannelLevels out;
  std::size_t frames = s.size() / 2;
  for (std::size_t i = 0; i < frames; ++i) {
    out.left += double(s[2 * i]) * s[2 * i];
    out.right += double(s[2 * i + 1]) * s[2 * i + 1];
  }
  if (frames) {
    out.left = std::sqrt(out.left / frames);
    out.right = std::sqrt(out.right / frames);
  }
  return out;
}

AudioClipPtr Tone() {
  soundgen::Buffer b(soundgen::Samples(0.4));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0.5f * static_cast<float>(std::sin(2 * soundgen::kPi * 440.0 * i / soundgen::kRate));
  auto bytes = soundgen::EncodeWav(b);
  return AudioClip::FromMemory(bytes.data(), bytes.size(), "tone");
}

}  // namespace

TEST(MixedOutput, PositionalSourceOnTheRightSoundsOnTheRight) {
  AudioListener::Set({0, 0, 0}, glm::quat(1, 0, 0, 0));
  ChannelLevels lv = MixToDisk(0.5, [](AudioPlayer& p) {
    p.SetClip(Tone());
    p.SetSpatialBlend(1.0f);
    p.SetPosition({3, 0, 0});
    p.SetDistances(5, 50);
    p.Play();
  });
  EXPECT_GT(lv.right, 500);
  EXPECT_LT(lv.left, lv.right * 0.05);
}

TEST(MixedOutput, FlatSourceIsCentredAndVolumeScalesIt) {
  auto full = MixToDisk(0.5, [](AudioPlayer& p) {
    p.SetClip(Tone());
    p.SetPosition({3, 0, 0});  // ignored at blend 0
    p.Play();
  });
  auto half = MixToDisk(0.5, [](AudioPlayer& p) {
    p.SetClip(Tone());
    p.SetVolume(0.5f);
    p.Play();
  });
  ASSERT_GT(full.left, 500);
  EXPECT_NEAR(full.left / full.right, 1.0, 0.02);
  EXPECT_NEAR(half.left / full.left, 0.5, 0.08);
}

// Music streamed from its file mixes to exactly the samples of the same file decoded whole,
// through the loop's seam, panned like any clip, and holds no decoded samples.
TEST(MixedOutput, StreamedClipMixesLikeTheDecodedOne) {
  // 0.35 s of a falling chirp: no two stretches alike, so a skipped or repeated block shows.
  soundgen::Buffer b(soundgen::Samples(0.35));
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / soundgen::kRate;
    b[i] = 0.4f * static_cast<float>(std::sin(2 * soundgen::kPi * (900.0 - 800.0 * t) * t)) + 0.05f;
  }
  const auto bytes = soundgen::EncodeWav(b);
  const auto path = std::filesystem::temp_directory_path() / ("turnstrike_stream_" + std::to_string(::getpid()) + ".wav");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const double kept = AudioClip::StreamAbove();
  AudioClip::SetStreamAbove(0.2);

  auto firstSound = [](const std::vector<std::int16_t>& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == 0) ++i;
    return i - i % 2;
  };
  for (bool pan : {false, true}) {
    auto play = [&](AudioPlayer& p, AudioClipPtr clip) {
      p.SetClip(std::move(clip));
      p.SetLoop(true);
      if (pan) {
        p.SetSpatialBlend(1.0f);
        p.SetPosition({2, 0, 2});
      }
      p.Play();
    };
    bool streamed = false;
    std::size_t held = 1;
    const auto fromFile = MixSamples(0.9, [&](AudioPlayer& p) {
      auto clip = AudioClip::Load(path.string());
      ASSERT_TRUE(clip);
      streamed = clip->streamed();
      held = clip->bytesHeld();
      EXPECT_NEAR(clip->Length(), 0.35, 0.001);
      play(p, clip);
    });
    const auto whole = MixSamples(0.9, [&](AudioPlayer& p) { play(p, AudioClip::FromMemory(bytes.data(), bytes.size(), "whole")); });
    EXPECT_TRUE(streamed);
    EXPECT_EQ(held, 0u);
    const std::size_t a = firstSound(fromFile), w = firstSound(whole);
    const std::size_t n = 2 * soundgen::Samples(0.75);  // past two seams
    ASSERT_GE(fromFile.size(), a + n) << "pan " << pan;
    ASSERT_GE(whole.size(), w + n) << "pan " << pan;
    std::size_t differ = 0;
    for (std::size_t i = 0; i < n; ++i) differ += fromFile[a + i] != whole[w + i];
    EXPECT_EQ(differ, 0u) << "pan " << pan;
  }
  AudioClip::SetStreamAbove(kept);
  std::filesystem::remove(path);
}
