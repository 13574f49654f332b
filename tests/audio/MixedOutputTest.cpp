// What the mixer actually produced: SDL's disk driver writes the mixed stream to a file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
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

// Opens the disk driver, runs `play`, waits for `seconds` of output, and measures each side.
template <class F>
ChannelLevels MixToDisk(double seconds, F&& play) {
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
  ChannelLevels out;
  const auto* s = reinterpret_cast<const std::int16_t*>(bytes.data());
  std::size_t frames = bytes.size() / 4;  // 16-bit stereo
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
