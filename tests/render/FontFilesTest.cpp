#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Font.h"
#include "engine/render/FontFiles.h"

using engine::render::FindFontFile;

// The faces the interface needs come from the installed families; a family that is not
// installed is missing, not fontconfig's closest substitute.
TEST(FontFiles, FamiliesAreFoundByNameAndUnknownOnesAreMissing) {
  struct Case {
    const char* family;
    const char* style;
    const char* fileEnds;  // nullptr: not installed
  } cases[] = {
      {"DejaVu Sans", "Book", "DejaVuSans.ttf"},
      {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf"},
      {"dejavu sans", "", "DejaVuSans.ttf"},
      {"Bebas Neue", "Bold", "BebasNeue-Bold.otf"},
      {"No Such Family Anywhere", "Book", nullptr},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    std::string file = FindFontFile(c.family, c.style);
    if (!c.fileEnds) {
      EXPECT_EQ(file, "") << c.family;
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << c.family << " " << c.style << ": " << file;
    EXPECT_EQ(std::filesystem::path(file).filename(), c.fileEnds) << c.family << " " << c.style;
  }
  using engine::render::Font;
  using engine::render::FontFace;
  EXPECT_EQ(std::filesystem::path(Font::DefaultFile(FontFace::Display)).filename(), "BebasNeue-Bold.otf");
}
