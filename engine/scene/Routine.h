#pragma once
// Waiting routines: C++20 coroutines that a component starts and the engine resumes.
//   Routine Blink() { for (;;) { co_await WaitForSeconds(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
// A routine runs at once up to its first wait, like a direct call.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;

struct WaitForSeconds {  // scaled game time
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {  // unscaled time
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};        // resumes after the next frame's Update
struct WaitForFixedUpdate {};  // resumes after the next physics step
struct WaitForEndOfFrame {};   // resumes after this frame is drawn
struct WaitUntil {             // checked once a frame, after Update
  std::function<bool()> predicate;
};

using RoutineHandle = uint64_t;

class Routine {
 public:
  struct Wait {
    enum Kind { None, Seconds, Realtime, Frame, Fixed, EndOfFrame, Until, Child } kind = None;
    float until = 0.f;
    long stamp = 0;  // frame or physics-step count when the wait began
    std::function<bool()> predicate;
    RoutineHandle child = 0;
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Component* owner = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForFixedUpdate);
    std::suspend_always await_transform(WaitForEndOfFrame);
    std::suspend_always await_transform(WaitUntil w);
    // Runs another routine on the same owner and waits for it to finish.
    struct ChildAwait {
      bool done;
      bool await_ready() const noexcept { return done; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    ChildAwait await_transform(Routine child);
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

}  // namespace engine
