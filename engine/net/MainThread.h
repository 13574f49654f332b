#pragma once
// Hand-off from the network thread to the game's main thread.
// Network code never calls game code directly: it queues a completion here, and the engine
// loop runs the queue once per frame, so every connect, event and fetch result reaches the game
// on the main thread (the game takes no locks).
#include <functional>

namespace engine::net {

// Thread-safe: may be called from any thread.
void PostToMainThread(std::function<void()> fn);

// Runs every completion queued so far, in order. Called by the main thread only (once a frame
// by the engine loop; tests call it in their wait loops). A completion that throws is logged
// and the rest still run. Returns the number of completions run.
int PumpMainThread();

}  // namespace engine::net
