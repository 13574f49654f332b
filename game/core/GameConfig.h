#pragma once
// Game-wide constants and switches.
struct GameConfig {
  // Bus and debug lines are written only while this is on (off in a release build).
  static inline bool isEnableLog = false;
};
