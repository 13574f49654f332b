// Streaming a WAV from its file: the same device-format samples as decoding it whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/ClipStream.h"

using namespace engine;

namespace {

// The file image of a WAV with `frames` frames of a chirp, in the given sample format.
std::vector<uint8_t> MakeWav(int rate, int channels, int bits, bool isFloat, int frames) {
  std::vector<uint8_t> data;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      double t = double(f) / rate;
      double v = 0.45 * std::sin(2 * M_PI * (300.0 + 700.0 * t + 50.0 * c) * t);
      auto put = [&](const void* p, size_t n) { data.insert(data.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
      if (isFloat) {
        float x = static_cast<float>(v);
        put(&x, 4);
      } else if (bits == 8) {
        uint8_t x = static_cast<uint8_t>(std::lround(128 + v * 127));
        put(&x, 1);
      } else if (bits == 16) {
        int16_t x = static_cast<int16_t>(std::lround(v * 32767));
        put(&x, 2);
      } else {
        int32_t x = static_cast<int32_t>(std::lround(v * 2147483647.0));
        put(&x, 4);
      }
    }
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + 12 + 8 + data.size()));
  tag("WAVE");
  tag("LIST");  // a chunk the reader must step over
  u32(4);
  tag("INFO");
  tag("fmt ");
  u32(16);
  u16(isFloat ? 3 : 1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  tag("data");
  u32(static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::string WriteTemp(const std::vector<uint8_t>& bytes, const std::string& name) {
  auto p = std::filesystem::temp_directory_path() / ("ts_clipstream_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return p.string();
}

}  // namespace

// Read in uneven pieces, through the end and around the loop, a stream gives the bytes the
// mixer's own whole-file decoding gives; a clip that does not loop goes silent after its end.
TEST(ClipStream, GivesTheDecodedSamplesThroughTheLoopAndSilenceAfterTheEnd) {
  ASSERT_TRUE(AudioDevice::Open("dummy"));
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  const int frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
  struct Case {
    const char* what;
    int rate, channels, bits;
    bool isFloat;
  } cases[] = {
      {"the generator's own: mono 16-bit", 44100, 1, 16, false},
      {"stereo 16-bit", 44100, 2, 16, false},
      {"mono 8-bit", 44100, 1, 8, false},
      {"stereo 32-bit float", 44100, 2, 32, true},
      {"mono 32-bit integer", 44100, 1, 32, false},
  };
  for (const auto& c : cases) {
    const int frames = 5000;  // ~0.11 s: several refills, not a whole number of them
    const auto bytes = MakeWav(c.rate, c.channels, c.bits, c.isFloat, frames);
    const std::string file = WriteTemp(bytes, "case.wav");
    auto layout = ProbeWav(file);
    ASSERT_TRUE(layout) << c.what;
    EXPECT_EQ(layout->dataBytes, int64_t(frames) * c.channels * c.bits / 8) << c.what;
    auto whole = AudioClip::FromMemory(bytes.data(), bytes.size(), "whole");
    ASSERT_TRUE(whole && whole->chunk()) << c.what;
    const std::vector<uint8_t> decoded(whole->chunk()->abuf, whole->chunk()->abuf + whole->chunk()->alen);

    for (bool loop : {true, false}) {
      ClipStream stream(file, *layout, rate, format, channels, loop);
      ASSERT_TRUE(stream.ok()) << c.what;
      const size_t total = decoded.size() * 2 + decoded.size() / 2;
      std::vector<uint8_t> got(total);
      size_t at = 0;
      for (int piece = 1; at < total; piece = piece % 7 + 1) {
        size_t n = std::min(total - at, static_cast<size_t>(piece * 333 * frameBytes));
        stream.Read(got.data() + at, static_cast<int>(n));
        at += n;
      }
      for (size_t i = 0; i < total; ++i) {
        const uint8_t want = loop ? decoded[i % decoded.size()] : i < decoded.size() ? decoded[i] : 0;
        if (got[i] != want) {
          ADD_FAILURE() << c.what << (loop ? ", looping" : ", once") << ": byte " << i << " of " << total
                        << " (clip " << decoded.size() << ")";
          break;
        }
      }
    }
    std::filesystem::remove(file);
  }
}

// Only plain PCM WAVs stream; anything else is left to the whole-file decoder (which also
// reports damage), and a data chunk longer than the file is cut to what is there.
TEST(ClipStream, ProbeAcceptsPlainPcmOnly) {
  const auto good = MakeWav(22050, 1, 16, false, 1000);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int64_t dataBytes;  // -1: not streamable
  } cases[] = {
      {"plain", good, 2000},
      {"data cut short by the file's end", std::vector<uint8_t>(good.begin(), good.end() - 501), 1498},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20), -1},
      {"not a RIFF file", std::vector<uint8_t>(good.size(), 'x'), -1},
      {"24-bit samples", MakeWav(22050, 1, 24, false, 10), -1},
      {"empty", {}, -1},
  };
  for (const auto& c : cases) {
    const std::string file = WriteTemp(c.bytes, "probe.wav");
    auto layout = ProbeWav(file);
    if (c.dataBytes < 0) {
      EXPECT_FALSE(layout) << c.what;
    } else {
      ASSERT_TRUE(layout) << c.what;
      EXPECT_EQ(layout->dataBytes, c.dataBytes) << c.what;
      EXPECT_EQ(layout->rate, 22050) << c.what;
    }
    std::filesystem::remove(file);
  }
  EXPECT_FALSE(ProbeWav("/nonexistent/clip.wav"));
}

// The first scene names its music before its first picture: loading a stream must not wait
// for the sound device (whose opening can take a tenth of a second); the first play opens it.
// A short clip is converted for the device, so it opens it. Run in a fresh process: the
// device is the process's, and other tests here open it.
TEST(ClipStream, LoadingAStreamLeavesTheDeviceClosedAndPlayingItOpensIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string longFile = WriteTemp(MakeWav(44100, 2, 16, false, 44100 / 4), "first_long.wav");
  const std::string shortFile = WriteTemp(MakeWav(44100, 1, 16, false, 2000), "first_short.wav");
  EXPECT_EXIT(
      {
        AudioClip::SetStreamAbove(0.1);
        auto music = AudioClip::Load(longFile);
        if (!music || !music->streamed() || AudioDevice::IsOpen()) std::exit(1);
        AudioPlayer player;
        player.SetClip(music);
        player.Play();
        if (!AudioDevice::IsOpen() || !player.IsPlaying()) std::exit(2);
        AudioDevice::Close();
        player.Play();  // a closed device stays closed
        if (AudioDevice::IsOpen()) std::exit(3);
        auto effect = AudioClip::Load(shortFile);
        if (!effect || effect->streamed() || !AudioDevice::IsOpen()) std::exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::filesystem::remove(longFile);
  std::filesystem::remove(shortFile);
}
