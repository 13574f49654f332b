#pragma once
// The master bus: the last stage of the mix before the device. Every channel is mixed in at
// `kHeadroom` (so a few loud clips at once add up below full scale instead of saturating in
// the sum), then the bus gives the level back with `kMakeup` and a peak limiter holds the
// result at or below `kCeiling` with an instant attack and a short release. A lone clip
// sounds about as loud as it was authored; a pile-up of hits is held down smoothly, never
// clipped.
#include <cstdint>

namespace engine {

struct MasterBusStats {
  float peakIn = 0.f;      // largest sample of the summed channels, full scale = 1
  float peakOut = 0.f;     // largest sample sent to the device
  float minGain = 1.f;     // deepest gain reduction of the limiter (1 = none)
  std::int64_t saturatedIn = 0;  // samples the channel sum already had at full scale
  std::int64_t frames = 0;       // stereo frames processed
};

class MasterBus {
 public:
  static constexpr float kHeadroom = 0.354f;  // -9 dB on every channel
  static constexpr float kMakeup = 2.24f;    // +7 dB after the sum
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  static constexpr float kReleaseSeconds = 0.12f;

  // Hooks the bus into the open mixer (AudioDevice calls it on every open); the limiter
  // runs on 16-bit output only (the format the device is opened with).
  static void Install(int frequency, int channels, bool sixteenBit);
  // The limiter on interleaved 16-bit samples, in place; public so it can be measured alone.
  static void Process(std::int16_t* samples, int count);

  static MasterBusStats Stats();
  static void ResetStats();
};

}  // namespace engine
