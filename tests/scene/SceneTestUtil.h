/*
 * Resets the shared engine around each test and advances it by hand, a tenth of a second per frame
 * by default.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

// A fresh world for each test.
struct WorldTest : ::testing::Test {
  void SetUp() override { engine::Engine::Instance().Reset(); }
  void TearDown() override { engine::Engine::Instance().Reset(); }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
  }
};
