// The loop machinery and the WAV codec the generator relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/soundgen/dsp.h"
#include "tools/soundgen/wav.h"

using namespace soundgen;

TEST(LoopMachinery, NotesRingingPastTheEndWrapToTheStart) {
  Buffer loop(10, 0.0f);
  MixWrapped(loop, Buffer{1, 2, 3, 4}, 8, 0.5f);
  EXPECT_FLOAT_EQ(loop[8], 0.5f);
  EXPECT_FLOAT_EQ(loop[9], 1.0f);
  EXPECT_FLOAT_EQ(loop[0], 1.5f);
  EXPECT_FLOAT_EQ(loop[1], 2.0f);
  EXPECT_FLOAT_EQ(loop[2], 0.0f);
}

TEST(LoopMachinery, EffectsRunAsIfTheLoopHadBeenPlayingAlready) {
  // An impulse near the end of a loop: its reverb tail must be heard at the start, and the
  // processed loop must equal what a long continuous run settles into.
  Buffer loop(Samples(1.5), 0.0f);
  loop[loop.size() - 100] = 1.0f;
  Reverb a(0.8, 0.3);
  Buffer once = ProcessLooped(loop, [&](float x) { return a.Tick(x); });
  EXPECT_GT(Rms(once, 0, 4410), 1e-4);

  Reverb b(0.8, 0.3);
  Buffer steady;
  for (int pass = 0; pass < 6; ++pass)
    for (float x : loop) steady.push_back(b.Tick(x));
  double worst = 0;
  for (std::size_t i = 0; i < loop.size(); ++i)
    worst = std::max(worst, double(std::fabs(once[i] - steady[5 * loop.size() + i])));
  EXPECT_LT(worst, 2e-3);
}

TEST(Wav, RoundTripsAndRejectsDamage) {
  Buffer b = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};  // 2.0 clamps, never wraps around
  std::vector<std::uint8_t> bytes = EncodeWav(b);
  WavData wav;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes, wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, kRate);
  EXPECT_EQ(wav.channels, 1);
  std::vector<std::int16_t> want = {0, 16384, -16384, 32767, -32767, 32767};
  EXPECT_EQ(wav.samples, want);

  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 30);
  EXPECT_FALSE(DecodeWav(cut, wav, error));
  std::vector<std::uint8_t> lying = bytes;
  lying[40] = 0xFF;  // data chunk claims more bytes than the file has
  EXPECT_FALSE(DecodeWav(lying, wav, error));
  std::vector<std::uint8_t> notWav(64, 'x');
  EXPECT_FALSE(DecodeWav(notWav, wav, error));
}
