#pragma once
// Frame and game time. The engine loop writes it; everything else reads it.
namespace engine {

struct Time {
  static inline float deltaTime = 0.f;          // scaled; inside a fixed step it is the fixed step
  static inline float unscaledDeltaTime = 0.f;
  static inline float time = 0.f;               // scaled seconds since start
  static inline float unscaledTime = 0.f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0.f;
  static inline float timeScale = 1.f;
  static inline float maximumDeltaTime = 0.3333f;
  static inline int frameCount = 0;
  // Every frame the engine runs, those under a full-screen modal too (they do not count as game
  // frames, but they draw): what per-frame draw lists start afresh on.
  static inline long long drawnFrames = 0;
  static inline bool inFixedTimeStep = false;
  // Seconds of the real clock since start; in a headless fixed-step run it advances with the
  // simulated frames so that runs repeat exactly.
  static inline double realtimeSinceStartup = 0.0;
};

}  // namespace engine
