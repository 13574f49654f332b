#pragma once
// The --shots run: a fixed scripted visit of every screen, headless, one PNG per screen.
#include <string>

namespace engine::render {
class Window;
}

// Plays the run in an already booted game (first scene loading) drawing into `window`
// (offscreen GL); writes DIR/<nn>_<screen>.png. Returns 0 when every picture was written.
int RunShots(const std::string& dir, engine::render::Window& window);
