#pragma once
// Draws the interface's commands through the renderer's 2D layer, and measures texts with
// its font atlas.
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class Draw2DPainter : public UIPainter {
 public:
  void Paint(const std::vector<DrawCmd>& cmds, int screenWidth, int screenHeight) override;
  // Paints at once when a renderer draws the frames; otherwise (headless) only when
  // someone reads the 2D layer's lists, so texts nobody sees are never laid out.
  void PaintFrame(const std::function<std::vector<DrawCmd>()>& build, int screenWidth, int screenHeight) override;
  // Records one command (tests and the shots use it on their own lists).
  static void PaintOne(const DrawCmd& c);
};

// Makes the interface draw through Draw2D (call where a renderer draws the frames) and
// measure with the real fonts.
void UseDraw2D();
// Text measuring only (headless runs without a renderer still lay texts out truly).
void UseFontMetrics();

}  // namespace engine::ui
