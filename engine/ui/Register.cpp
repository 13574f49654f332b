/*
 * Binds the type names used in prefab templates to the interface component classes, then switches
 * on the 2D layer they draw through.
 */
#include "engine/ui/Register.h"

#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw2DPainter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIClip.h"

namespace engine::ui {

// The strings are what templates write as "type", as in UIClip's header example. Renaming one
// breaks the templates that use it, and a new component needs its own line here.
void RegisterComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<UIClip>("UIClip");
  ComponentRegistry::Register<GridLayout>("GridLayout");
  // The interface draws through the 2D layer; without GL the renderer drops it each frame.
  UseDraw2D();
}

}  // namespace engine::ui
