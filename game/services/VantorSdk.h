#pragma once
// The maker SDK's entry point: starts the services in order at launch.
namespace Vantor {

class VantorSdk {
 public:
  // Telemetry client first, then attribution, analytics with the remote configuration
  // fetch, then ads. A service that fails to start never stops the game.
  static void Init();
  static bool initialized() { return initialized_; }

 private:
  static inline bool initialized_ = false;
};

}  // namespace Vantor
