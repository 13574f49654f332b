#pragma once
// Test wait loop that plays the engine's part: pumps main-thread deliveries until a condition
// holds or the time runs out.
#include "engine/net/MainThread.h"

#include <chrono>
#include <thread>

namespace testing_net {

template <class Cond>
bool WaitUntil(Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    engine::net::PumpMainThread();
    if (cond()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Pumps for a while (to show that something does NOT happen).
inline void PumpFor(std::chrono::milliseconds d) {
  WaitUntil([] { return false; }, d);
}

}  // namespace testing_net
