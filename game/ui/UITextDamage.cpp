/*
 * Shows one damage number at a hit position, plays its clip and hides it after two seconds so the
 * object can be used again. The normal and critical texts share the object, and ShowDamage turns
 * one on and the other off.
 */
#include "game/ui/UITextDamage.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tween.h"

void UITextDamage::Awake() { Bind(); }

// Also bound on first use: pooled numbers are created hidden, before their Awake.
void UITextDamage::Bind() {
  if (anim || txtNormal) return;
  // The clip moves a child, so the root stays where the hit was.
  anim = gameObject()->GetComponentInChildren<engine::ui::UIClip>(true);
  auto text = [this](const char* n) -> engine::render::WorldText* {
    auto* t = transform()->FindDeep(n);
    return t ? t->gameObject()->GetComponent<engine::render::WorldText>() : nullptr;
  };
  txtNormal = text("txtNormal");
  txtCrit = text("txtCrit");
}

// Rounding first sends halves away from zero: 12.5 gives 13, where the format alone would give 12.
std::string UITextDamage::Format(float damage) { return fmt::format("{:.0f}", std::round(damage)); }

void UITextDamage::ShowDamage(engine::render::WorldText* txt, engine::render::WorldText* other, float damage,
                              glm::vec3 pos, const char* trigger) {
  Bind();
  // On first use the callers pass pointers read before Bind ran, so they are null; the trigger's
  // first letter picks the right text again.
  if (!txt) txt = trigger[0] == 'c' ? txtCrit : txtNormal;
  if (!other) other = trigger[0] == 'c' ? txtNormal : txtCrit;
  if (txt) {
    txt->SetText(Format(damage));
    txt->gameObject()->SetActive(true);
  }
  if (other) other->gameObject()->SetActive(false);
  transform()->SetPosition(pos);
  gameObject()->SetActive(true);
  if (anim) anim->Play(trigger);
  // Drops the timer of an earlier showing. A number reused after 1.5 seconds would otherwise
  // vanish half a second later.
  engine::Tweens::Kill(this);
  engine::Tweens::DelayedCall(this, 2.f, [this] { gameObject()->SetActive(false); });
}

void UITextDamage::ShowDamageNormal(float damage, glm::vec3 pos) { ShowDamage(txtNormal, txtCrit, damage, pos, "normal"); }
void UITextDamage::ShowDamageCrit(float damage, glm::vec3 pos) { ShowDamage(txtCrit, txtNormal, damage, pos, "crit"); }

void UITextDamage::LateUpdate() {
  // Copying the camera's rotation each frame keeps the text parallel to the screen.
  if (auto* cam = engine::render::Camera::main()) transform()->SetRotation(cam->transform()->rotation());
}
