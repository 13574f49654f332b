#pragma once
// Interactive widgets: buttons, toggles (switches and tabs) and a number entry.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  // The picture tinted by the press state (default: the Image on the same object).
  Ref<Image> targetGraphic;
  float pressedTint = 0.82f;
  float disabledTint = 0.55f;

  void ReadFields(const Fields& f) override;
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Interactable, enabled, shown, and no alpha group above switched interaction off.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  bool pressed_ = false;
  glm::vec4 baseColor_{1.f};
  bool haveBase_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  void OnPointerClick(const PointerEventData& e) override;
  // What a tap does, for bots and tests that press buttons without a pointer.
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = false;
  // Shown while on (the tick, or the selected look of a tab).
  Ref<GameObject> graphic;
  // Shown while off (optional).
  Ref<GameObject> graphicOff;
  Ref<ToggleGroup> group;
  UIEvent<bool> onValueChanged;

  // Fields: "isOn", "graphic", "graphicOff" (object paths), "group" (object path with a
  // ToggleGroup, or true for the nearest one above).
  void ReadFields(const Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void SetIsOn(bool on);             // notifies listeners when it changes
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(const PointerEventData& e) override;

 private:
  friend class ToggleGroup;
  void ApplyGraphic();
  bool groupFromParent_ = false;
};

// At most one toggle of the group is on; clicking the one that is on keeps it on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void ReadFields(const Fields& f) override;
  void NotifyOn(Toggle* t);
};

// A one-line entry field. Typed text reaches the focused field through TypeText (the window
// forwards text input); with integerOnly only digits and a leading minus are kept.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  std::string text;
  bool integerOnly = true;
  int characterLimit = 9;
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  UIEvent<const std::string&> onValueChanged;

  void ReadFields(const Fields& f) override;
  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;
  void SetText(const std::string& t);
  bool isFocused() const;

  static InputField* Focused();
  static void TypeText(const std::string& typed);
  static void Backspace();

 private:
  void Refresh();
  static inline Ref<InputField> focused_;
};

}  // namespace engine::ui
