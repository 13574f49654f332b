#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/WindowChoice.h"
#include "engine/io/SettingsStore.h"

namespace {
struct Case {
  const char* text;
  bool ok;
  int w, h;
};
}  // namespace

TEST(WindowChoice, SizesAreWxHWithinBounds) {
  const Case cases[] = {
      {"540x960", true, 540, 960}, {"160x16384", true, 160, 16384}, {"159x960", false, 0, 0},
      {"540x16385", false, 0, 0},  {"540x", false, 0, 0},           {"x960", false, 0, 0},
      {"540x960x2", false, 0, 0},  {"540 x 960", false, 0, 0},      {"-540x960", false, 0, 0},
      {"", false, 0, 0},           {"99999999999x960", false, 0, 0},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(w * 100000 + h, c.w * 100000 + c.h) << c.text;
  }
}

// Command line over the remembered choice over the defaults; a bad remembered value is
// ignored, and what is remembered survives the store being closed and opened again.
TEST(WindowChoice, TheCommandLineWinsThenTheLastChoice) {
  auto file = std::filesystem::temp_directory_path() / ("ts_window_" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  engine::SettingsStore store;
  ASSERT_TRUE(store.Open(file.string()));
  WindowChoice d = ChooseWindow(std::nullopt, false, store);
  EXPECT_EQ(d.width, 540);
  EXPECT_EQ(d.height, 960);
  EXPECT_FALSE(d.fullscreen);
  EXPECT_FALSE(d.chosen);  // the default may be shrunk to fit the screen

  RememberWindow({720, 1280, true}, store);
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(file.string()));
  WindowChoice last = ChooseWindow(std::nullopt, false, store);
  EXPECT_EQ(last.width, 720);
  EXPECT_EQ(last.height, 1280);
  EXPECT_TRUE(last.fullscreen);
  EXPECT_TRUE(last.chosen);

  WindowChoice sized = ChooseWindow(std::string("400x600"), false, store);
  EXPECT_EQ(sized.width, 400);
  EXPECT_FALSE(sized.fullscreen);  // a size asks for a window
  EXPECT_TRUE(ChooseWindow(std::string("400x600"), true, store).fullscreen);

  store.SetString("window_size", "huge");
  WindowChoice bad = ChooseWindow(std::nullopt, false, store);
  EXPECT_EQ(bad.width, 540);
  EXPECT_EQ(bad.height, 960);
  EXPECT_FALSE(bad.chosen);
  store.Close();
  std::filesystem::remove(file);
}
