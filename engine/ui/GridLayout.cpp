/*
 * Gives each active child a fixed-size cell by rewriting its anchors, pivot, size and position on
 * every LateUpdate, so other values written to those fields do not last.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayout::ReadFields(const Fields& f) {
  cellSize = f.Vec2("cell", cellSize);
  spacing = f.Vec2("spacing", spacing);
  columns = std::max(1, f.Int("columns", columns));
  paddingTop = f.Float("paddingTop", paddingTop);
}

void GridLayout::LateUpdate() { Arrange(); }

void GridLayout::Arrange() {
  int i = 0;
  float rowWidth = columns * cellSize.x + (columns - 1) * spacing.x;
  for (Transform* c : transform()->children()) {
    GameObject* go = c->gameObject();
    if (!go->activeSelf()) continue;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    int col = i % columns, row = i / columns;
    rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = cellSize;
    // Offsets run from the parent's top centre. With the default sizes a row is 640 wide, so index
    // 4 (column 1, row 1) lands at x 0, y -320; a short last row still starts at the left.
    rt->SetAnchoredPosition({-rowWidth * 0.5f + cellSize.x * 0.5f + col * (cellSize.x + spacing.x),
                             -paddingTop - cellSize.y * 0.5f - row * (cellSize.y + spacing.y)});
    ++i;
  }
}

}  // namespace engine::ui
