/*
 * Settles the window in layers: the struct's defaults, then the stored values, then the command
 * line, each overriding the one before. RememberWindow writes the two keys ChooseWindow reads,
 * with the size in the form ParseWindowSize takes.
 */
#include "app/WindowChoice.h"

#include <cstdio>

#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"

namespace {
constexpr const char* kSizeKey = "window_size";
constexpr const char* kFullscreenKey = "window_fullscreen";
constexpr int kMinSide = 160, kMaxSide = 16384;
}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0, end = 0;
  // %n stores the characters consumed and is not counted in the 2, so trailing text is refused:
  // "540x960px" gives end 7 against a size of 9.
  if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &end) != 2 || end != static_cast<int>(text.size())) return false;
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
  // Written only after every check, so a refused text leaves the caller's size, such as
  // ChooseWindow's default, as it was.
  width = w;
  height = h;
  return true;
}

WindowChoice ChooseWindow(const std::optional<std::string>& sizeOption, bool fullscreenOption,
                          engine::SettingsStore& store) {
  WindowChoice c;
  if (store.HasKey(kSizeKey)) {
    std::string saved = store.GetString(kSizeKey);
    if (ParseWindowSize(saved, c.width, c.height))
      c.chosen = true;
    else
      engine::log::Warnf("window: remembered size \"{}\" is not WxH; using {}x{}", saved, c.width, c.height);
  }
  c.fullscreen = store.GetInt(kFullscreenKey, 0) != 0;
  if (sizeOption) {
    c.chosen = ParseWindowSize(*sizeOption, c.width, c.height);  // checked on the command line already
    c.fullscreen = false;  // asking for a size asks for a window of that size
  }
  // Comes after the size option's reset, so giving both options ends in fullscreen.
  if (fullscreenOption) c.fullscreen = true;
  return c;
}

void RememberWindow(const WindowChoice& c, engine::SettingsStore& store) {
  store.SetString(kSizeKey, std::to_string(c.width) + "x" + std::to_string(c.height));
  store.SetInt(kFullscreenKey, c.fullscreen ? 1 : 0);
}
