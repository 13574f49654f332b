#include "engine/net/MainThread.h"

#include <spdlog/spdlog.h>

#include <deque>
#include <exception>
#include <mutex>

namespace engine::net {
namespace {
// Never destroyed: the network thread may still post while the process exits.
std::mutex& QueueMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::deque<std::function<void()>>& Queue() {
  static auto* q = new std::deque<std::function<void()>>;
  return *q;
}
}  // namespace

void PostToMainThread(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(QueueMutex());
  Queue().push_back(std::move(fn));
}

int PumpMainThread() {
  // Swap the queue out so completions posted by completions run next frame, not in a loop now.
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(QueueMutex());
    batch.swap(Queue());
  }
  int n = 0;
  for (auto& fn : batch) {
    ++n;
    try {
      fn();
    } catch (const std::exception& e) {
      spdlog::error("network delivery failed: {}", e.what());
    } catch (...) {
      spdlog::error("network delivery failed: unknown exception");
    }
  }
  return n;
}

}  // namespace engine::net
