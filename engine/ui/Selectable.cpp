/*
 * Holds the state behind buttons, toggles and entry fields. Pointer events change a pressed, on or
 * focused state after checking IsInteractable, and LateUpdate turns the press state into a tint.
 * Toggle and InputField route value changes through one setter that updates the visuals before
 * telling listeners. Keyboard input has no target of its own: it goes to the single focused field
 * shared by all InputFields.
 */
#include "engine/ui/Selectable.h"

#include <cctype>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Selectable::ReadFields(const Fields& f) {
  interactable = f.Bool("interactable", interactable);
  if (f.Has("targetGraphic")) targetGraphic = f.Component<Image>("targetGraphic");
  pressedTint = f.Float("pressedTint", pressedTint);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

// Clears the press in case its release never arrives; otherwise the object could come back still
// looking pressed.
void Selectable::OnDisable() { pressed_ = false; }

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::LateUpdate() {
  // Tint the target by state; the designer's colour is what it shows when idle.
  Image* img = targetGraphic.get();
  if (!img) return;
  // The idle colour is taken once, on the first LateUpdate. Tinting from it rather than from the
  // current colour keeps a held press at 0.82 of the original instead of darkening further each
  // frame.
  if (!haveBase_) {
    baseColor_ = img->color;
    haveBase_ = true;
  }
  // Disabled wins over pressed. Alpha stays at its base value.
  float k = !IsInteractable() ? disabledTint : pressed_ ? pressedTint : 1.f;
  img->color = glm::vec4(glm::vec3(baseColor_) * k, baseColor_.a);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke(this);
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke(this);
}

void Toggle::ReadFields(const Fields& f) {
  Selectable::ReadFields(f);
  isOn = f.Bool("isOn", isOn);
  if (auto* g = f.Object("graphic")) graphic = g;
  if (auto* g = f.Object("graphicOff")) graphicOff = g;
  // "group": an object path with a ToggleGroup, or true for the nearest one above.
  if (f.Has("group")) {
    // A true flag is only remembered here; the search for the nearest group above waits for Awake.
    if (f.IsFlag("group")) groupFromParent_ = f.Bool("group");
    else group = f.Component<ToggleGroup>("group");
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  if (groupFromParent_ && !group) group = gameObject()->GetComponentInParent<ToggleGroup>();
  ApplyGraphic();
}

void Toggle::OnEnable() { ApplyGraphic(); }

void Toggle::ApplyGraphic() {
  if (graphic) graphic->SetActive(isOn);
  if (graphicOff) graphicOff->SetActive(!isOn);
}

// Skips the group as well as the listeners, so callers must keep a group to one active toggle
// themselves.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ApplyGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  // The others go off before this toggle's own listeners run: switching from tab A to tab B
  // reports A false, then B true.
  if (on && group) group->NotifyOn(this);
  onValueChanged.Invoke(this, on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  // Blocks only the click; SetIsOn(false) from code can still leave the group with nothing on.
  if (isOn && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn);
}

void ToggleGroup::ReadFields(const Fields& f) { allowSwitchOff = f.Bool("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::NotifyOn(Toggle* on) {
  // Every toggle naming this group, anywhere below the group's object.
  for (Toggle* t : gameObject()->GetComponentsInChildren<Toggle>(true))
    if (t != on && t->group.get() == this && t->isOn) t->SetIsOn(false);
}

void InputField::ReadFields(const Fields& f) {
  Selectable::ReadFields(f);
  text = f.String("text", text);
  integerOnly = f.Bool("integerOnly", integerOnly);
  characterLimit = f.Int("characterLimit", characterLimit);
  if (f.Has("textComponent")) textComponent = f.Component<Text>("textComponent");
  if (f.Has("placeholder")) placeholder = f.Component<Text>("placeholder");
}

void InputField::Awake() {
  Selectable::Awake();
  if (!textComponent) textComponent = gameObject()->GetComponentInChildren<Text>(true);
  Refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Only the focus holder gives it up; disabling another field leaves the focus where it is.
  if (focused_.get() == this) focused_.reset();
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) focused_ = this;
}

bool InputField::isFocused() const { return focused_.get() == this; }
InputField* InputField::Focused() { return focused_.get(); }

void InputField::SetText(const std::string& t) {
  std::string clean;
  for (char ch : t) {
    // With integerOnly "-12a3" becomes "-123" and "1-2" becomes "12", since a minus counts only
    // while nothing has been kept.
    if (integerOnly && !(std::isdigit(static_cast<unsigned char>(ch)) || (ch == '-' && clean.empty()))) continue;
    if (static_cast<int>(clean.size()) >= characterLimit) break;
    clean.push_back(ch);
  }
  if (clean == text) return;
  text = clean;
  Refresh();
  onValueChanged.Invoke(this, text);
}

void InputField::Refresh() {
  if (textComponent) textComponent->text = text;
  if (placeholder) placeholder->gameObject()->SetActive(text.empty());
}

void InputField::TypeText(const std::string& typed) {
  // Goes through SetText, so the limit applies to the joined text: "12345678" plus "90" gives
  // "123456789" at limit 9.
  if (auto* f = Focused()) f->SetText(f->text + typed);
}

void InputField::Backspace() {
  auto* f = Focused();
  if (!f || f->text.empty()) return;
  // Edits a copy, because SetText compares with the field's text and would return without a
  // refresh or event if that had already been shortened.
  std::string t = f->text;
  t.pop_back();
  f->SetText(t);
}

}  // namespace engine::ui
