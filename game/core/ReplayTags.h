#pragma once
// Tags of the outside answers a replay keeps (see engine/replay/Session.h). Stored in files:
// never renumber, only add.
#include <cstdint>

namespace ReplayTag {
constexpr uint32_t kRewardedReady = 1;      // the ads facade asked whether a video is loaded
constexpr uint32_t kInterstitialReady = 2;  // ... whether an interstitial is loaded
constexpr uint32_t kRewardedClosed = 3;     // a video closed: 1 rewarded, 0 not
constexpr uint32_t kInterstitialClosed = 4; // an interstitial closed
constexpr uint32_t kStageClock = 5;         // the millisecond the stage generator starts from
}  // namespace ReplayTag
