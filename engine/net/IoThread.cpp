#include "engine/net/IoThread.h"

#include <spdlog/spdlog.h>

#include <boost/asio/executor_work_guard.hpp>

#include <exception>
#include <thread>

namespace engine::net {
namespace {

class IoThread {
 public:
  IoThread() : guard_(boost::asio::make_work_guard(ctx_)) {
    thread_ = std::thread([this] {
      // A handler that throws must not end the network thread for the whole process.
      for (;;) {
        try {
          ctx_.run();
          return;
        } catch (const std::exception& e) {
          spdlog::error("network thread: {}", e.what());
        }
      }
    });
  }
  void Stop() {
    guard_.reset();
    ctx_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // One thread runs it: handlers it posts for itself skip the queue's lock (other threads'
  // posts still take it). A burst of events posts a few handlers per frame.
  boost::asio::io_context ctx_{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
  std::thread thread_;
};

// Stops the thread at exit, before the statics made earlier (the engine's world, which may
// still own clients) are destroyed.
struct Stopper {
  IoThread* t;
  ~Stopper() { t->Stop(); }
};

IoThread& Instance() {
  // Never destroyed: clients destroyed late in the exit sequence still post to (and free
  // timers of) the stopped context, which must stay valid.
  static IoThread* t = new IoThread;
  static Stopper stopper{t};
  return *t;
}

}  // namespace

boost::asio::io_context& IoContext() { return Instance().ctx_; }

bool OnIoThread() { return std::this_thread::get_id() == Instance().thread_.get_id(); }

}  // namespace engine::net
