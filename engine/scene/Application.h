#pragma once
// Device and run settings the game reads or sets: memory, quality tier, frame pacing,
// where the player's data lives, and whether there is a window.
#include <string>

namespace engine {

struct Application {
  static inline int targetFrameRate = 60;
  static inline int vSyncCount = 1;
  static inline int qualityLevel = 2;
  static inline bool headless = false;
  static inline std::string persistentDataPath = ".";
  static inline std::string version = "1.7";
  static inline bool quitRequested = false;
  // Total memory of the machine in megabytes (tests may pretend to be another device).
  static int systemMemorySize();
  static inline int systemMemoryOverrideMB = 0;
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true) {
    (void)applyExpensiveChanges;
    qualityLevel = level;
  }
  static void Quit() { quitRequested = true; }
};

}  // namespace engine
