#pragma once
// The window's size and fullscreen state: the command line's choice, else the one the player
// left the game with last time (kept in the settings store), else portrait 540x960.
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

struct WindowChoice {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool chosen = false;  // given on the command line or remembered, not the default
};

// "WxH" with both sides in 160..16384; false otherwise.
bool ParseWindowSize(const std::string& text, int& width, int& height);
WindowChoice ChooseWindow(const std::optional<std::string>& sizeOption, bool fullscreenOption,
                          engine::SettingsStore& store);
// Kept for the next start (written with the store's next save).
void RememberWindow(const WindowChoice& choice, engine::SettingsStore& store);
