#pragma once
// Canvases: roots of interface trees, drawn over the world in sorting order, and alpha groups.
// Screen canvases lay out in units of a portrait reference resolution scaled to fit inside
// the window (the long side gets the extra room); world canvases (hit-point bars,
// damage numbers) sit at their object's projected position.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // A canvas inside another one draws in its own slot only with overrideSorting.
  bool overrideSorting = false;
  // The camera a camera-space canvas is drawn through (kept for the screen manager; screen
  // canvases draw the same either way).
  Object* worldCamera = nullptr;

  // Fields: "renderMode" ("overlay", "camera", "world"), "sortingLayer", "sortingOrder",
  // "overrideSorting".
  void ReadFields(const Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

  bool isRootCanvas() const;
  // The canvas that draws this one's content (itself when it is a root or overrides sorting).
  bool drawsSeparately() const { return isRootCanvas() || overrideSorting; }
  Frame RootFrame() const;
  // Order key: sorting layer index, then sorting order, then creation.
  int layerIndex() const;
  long sequence() const { return sequence_; }

  // Reference resolution of every screen canvas; the window shows at least all of it.
  static inline glm::vec2 referenceResolution{1080.f, 1920.f};
  // Pixels per reference unit for the current window.
  static float ScaleFactor();
  static Frame ScreenFrame();
  static glm::vec2 ScreenToCanvas(glm::vec2 pixels) { return pixels / ScaleFactor(); }
  static glm::vec2 CanvasToScreen(glm::vec2 units) { return units * ScaleFactor(); }

  // Sorting layers, lowest first. "Default" and "Popup" exist from the start.
  static int SortingLayerIndex(const std::string& name);
  static void AddSortingLayer(const std::string& name);

  // Projection of world canvases, set by the renderer: world point -> window pixels, pixels
  // per world unit there, and the depth for ordering; false when the point is not in view.
  using WorldToScreen = std::function<bool(glm::vec3 world, glm::vec2& pixel, float& pixelsPerUnit, float& depth)>;
  static inline WorldToScreen worldToScreen;

  // Live canvases that draw separately, in drawing order (world canvases first, far to near).
  static std::vector<Canvas*> SortedCanvases();

 private:
  long sequence_ = 0;
  static inline long nextSequence_ = 0;
};

// Multiplies the alpha of everything below it and can switch off interaction and hits.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  void ReadFields(const Fields& f) override;
};

// Alpha, interactable and hit flags of an object from the groups above it.
struct GroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);

}  // namespace engine::ui
