#pragma once
// The --shots run: a player visits every screen (taps, the back key, the bot in battle),
// headless, one PNG per screen.
#include <string>

namespace engine::render {
class Window;
}

// Plays the run in an already booted game (first scene loading) drawing into `window`
// (offscreen GL); writes DIR/<nn>_<screen>.png. Returns 0 when every picture was written.
// A non-empty `until` ends the visit after the picture of that name.
int RunShots(const std::string& dir, engine::render::Window& window, const std::string& until = "");
