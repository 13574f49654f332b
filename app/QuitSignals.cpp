/*
 * Turns SIGINT and SIGTERM into a flag that frame loops poll, and keeps the signal's number.
 */
#include "app/QuitSignals.h"

#include <csignal>

#include <SDL2/SDL_hints.h>

#include "engine/scene/Application.h"

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnQuitSignal(int sig) {
  g_signal = sig;
  // A one-byte store the frame loops read at each frame.
  engine::Application::quitRequested = true;
}
}  // namespace

void InstallQuitSignals() {
  // Must be set before SDL initialises, or SDL installs its own handlers.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  // Interrupted system calls resume instead of failing with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int QuitSignal() { return g_signal; }
