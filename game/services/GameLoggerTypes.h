#pragma once
// What the analytics events say about plays and ads; names are sent as text.
namespace Vantor {

enum class GameLoggerAdsType { INTERSTITIAL = 0, REWARDED = 1, REWARDED_INTER = 2, OPEN_ADS = 3 };
enum class GameLoggerAdsState { SHOW = 0, COMPLETE = 1, FAIL = 2 };
enum class GameLoggerLevelPlayState { PLAY = 0, WIN = 1, LOSE = 2 };

const char* ToString(GameLoggerAdsType t);
const char* ToString(GameLoggerAdsState s);
const char* ToString(GameLoggerLevelPlayState s);

}  // namespace Vantor
