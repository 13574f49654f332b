/*
 * Boots the game afresh for each test with its sound going to a raw file, then measures stretches
 * of that file. Frame ticks the game and sleeps until real time catches up, and Run and RunUntil
 * repeat it. Mark turns the file's present size into a position, and Measure reduces the 16-bit
 * samples between two positions to Levels. Positions are bytes of 44.1 kHz stereo, 4 per sample
 * pair.
 */
#pragma once
// The game booted headless on the disk audio driver; frames run in real time so the file
// the driver writes lines up with the game's clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "app/Boot.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MasterBus.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/bot/PointerDriver.h"
#include "game/core/GameData.h"
#include "tests/support/TestBoot.h"

struct Levels {
  double peak = 0.0;  // largest |sample|, full scale = 1
  double rms = 0.0;
  std::int64_t clipped = 0;  // samples at full scale
  std::int64_t samples = 0;
  // Pure silence has no logarithm, so it reads as -200, well under the quietest non-zero sample: 1
  // / 32768 is about -90 dB.
  double PeakDb() const { return peak > 0 ? 20.0 * std::log10(peak) : -200.0; }
};

struct MixWorld : ::testing::Test {
  std::filesystem::path file;
  std::string saveDir;
  PointerDriver pointer;

  void SetUp() override {
    const std::string tag = std::to_string(::getpid()) + "_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    saveDir = (std::filesystem::temp_directory_path() / ("ts_mix_" + tag)).string();
    file = std::filesystem::temp_directory_path() / ("ts_mix_" + tag + ".raw");
    std::filesystem::remove_all(saveDir);
    std::filesystem::remove(file);
    // SDL's disk driver takes its output path from this variable when the device opens, so it must
    // be set before Open.
    SDL_setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    engine::AudioDevice::Close();
    ASSERT_TRUE(engine::AudioDevice::Open("disk"));
    ASSERT_EQ(engine::AudioDevice::DriverName(), "disk");
    engine::MasterBus::ResetStats();
    // The record is static and would otherwise carry one test's progress into the next.
    GameData::userData = UserData();
    BootConfig c = TestBootConfig(saveDir, 5, "TS_MIX_TRACE");
    std::string error;
    ASSERT_TRUE(Boot(c, error)) << error;
    // Both clocks are read after Boot, so loading time does not count as lag to catch up.
    start_ = std::chrono::steady_clock::now();
    gameStart_ = engine::Time::unscaledTime;
  }
  void TearDown() override {
    Shutdown();
    engine::AudioDevice::Close();
    std::filesystem::remove_all(saveDir);
    std::filesystem::remove(file);
  }

  // One frame of 1/60 s, then a wait until the wall clock has caught up with the game.
  void Frame() {
    pointer.Flush();
    engine::Engine::Instance().Tick(1.f / 60.f);
    // The due time comes from total elapsed time, so one late frame is made up by the next ones
    // instead of adding drift.
    auto due = start_ + std::chrono::duration<double>(engine::Time::unscaledTime - gameStart_);
    std::this_thread::sleep_until(due);
  }
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    // The limit is in game seconds. done is tested before each frame and once more after the last.
    const double end = engine::Time::unscaledTime + seconds;
    while (engine::Time::unscaledTime < end) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Run(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  // Bytes the driver has written so far (a mark in the mixed stream).
  std::size_t Mark() const {
    std::error_code ec;
    auto n = std::filesystem::file_size(file, ec);
    // Rounding down to a whole sample pair keeps left and right aligned: 1003 bytes become 1000.
    return ec ? 0 : static_cast<std::size_t>(n) / 4 * 4;
  }
  static std::size_t Seconds(double s) { return static_cast<std::size_t>(s * 44100) * 4; }

  Levels Measure(std::size_t from, std::size_t to) const {
    std::ifstream f(file, std::ios::binary);
    f.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> s((to > from ? to - from : 0) / 2);
    f.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    // The file may end before the requested position; samples that were not read must not count as
    // silence.
    s.resize(static_cast<std::size_t>(f.gcount()) / 2);
    Levels l;
    double sum = 0;
    for (std::int16_t v : s) {
      double a = std::abs(static_cast<double>(v)) / 32768.0;
      l.peak = std::max(l.peak, a);
      sum += a * a;
      if (v >= 32767 || v <= -32768) ++l.clipped;
    }
    l.samples = static_cast<std::int64_t>(s.size());
    l.rms = s.empty() ? 0 : std::sqrt(sum / s.size());
    return l;
  }

  // A tap on the centre of a shown, enabled control, through the pointer.
  bool Tap(engine::GameObject* control) {
    if (!control || !control->activeInHierarchy()) return false;
    for (const auto& item : engine::ui::UISystem::Instance().DisplayList()) {
      engine::GameObject* g = item.graphic->gameObject();
      if (g != control && !g->transform()->IsChildOf(control->transform())) continue;
      glm::vec2 c = item.pixels.center();
      // The raycast confirms that the tap would reach this control, so one covered by a popup
      // returns false.
      engine::GameObject* hit = engine::ui::UISystem::Instance().Raycast(c);
      if (hit && (hit == control || hit->transform()->IsChildOf(control->transform()))) {
        pointer.Tap(c);
        return true;
      }
    }
    return false;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  double gameStart_ = 0;
};
