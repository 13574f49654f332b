#pragma once
// SDL_mixer, loaded at run time on first use rather than with the program (see the .cpp).
#include <string>

namespace engine::mixer {

// Loads the library once (later calls answer at once); false, with the library's name and the
// loader's reason, when it cannot be had.
bool Load(std::string& error);

}  // namespace engine::mixer
