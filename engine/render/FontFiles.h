#pragma once
// Font files by family and style, through fontconfig, so the game uses whatever the system
// has installed for its faces (Debian: fonts-dejavu-core, fonts-bebas-neue) instead of fixed
// paths. A family that is not installed is reported as missing, not swapped for fontconfig's
// nearest guess: the interface is laid out for these faces.
#include <string>

namespace engine::render {

// The file of the installed face whose family is `family` ("DejaVu Sans") and whose style
// matches `style` ("Book", "Bold"; empty for any), or empty when there is none.
std::string FindFontFile(const std::string& family, const std::string& style);

}  // namespace engine::render
