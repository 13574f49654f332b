#pragma once
namespace engine::ui {
// Registers Canvas, CanvasGroup, RectTransform, Image, Text, Button, Toggle, ToggleGroup,
// InputField and UIClip as prefab component types.
void RegisterComponents();
}  // namespace engine::ui
