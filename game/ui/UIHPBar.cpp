#include "game/ui/UIHPBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HomeManager.h"

HPBarPart HPBarPart::On(engine::GameObject* go) {
  HPBarPart p;
  if (!go) return p;
  p.image = go->GetComponent<engine::ui::Image>();
  if (!p.image) p.quad = go->GetComponent<engine::render::WorldQuad>();
  return p;
}

float HPBarPart::fill() const {
  if (image) return image->fillAmount;
  if (quad) return quad->fillAmount();
  return 0.f;
}

// Shown fill is clamped (outside 0..1 shows empty or full); the stored value is kept so the
// trailing bar compares true values.
void HPBarPart::SetFill(float f) {
  if (image) {
    image->filled = true;
    image->fillAmount = f;
  }
  if (quad) {
    if (quad->fill.method == engine::render::FillMethod::None) quad->fill.method = engine::render::FillMethod::LeftToRight;
    quad->SetFillAmount(f);
  }
}

void HPBarPart::SetColor(glm::vec4 c) {
  if (image) image->color = c;
  if (quad) quad->SetColor(c);
}

glm::vec4 HPBarPart::color() const {
  if (image) return image->color;
  if (quad) return quad->GetColor();
  return glm::vec4(0.f);
}

void HPBarPart::SetActive(bool on) {
  if (image) image->gameObject()->SetActive(on);
  if (quad) quad->gameObject()->SetActive(on);
}

bool HPBarPart::active() const {
  if (image) return image->gameObject()->activeSelf();
  if (quad) return quad->gameObject()->activeSelf();
  return false;
}

void UIHPBar::ReadFields(const engine::Fields& f) {
  // Unnamed parts are the bar's own children of those names: searching from the prefab's
  // root would find another unit's bar first when bars are nested in a bigger prefab.
  auto part = [&](const char* key) {
    if (f.Has(key)) return HPBarPart::On(f.Object(key));
    auto* t = transform()->FindDeep(key);
    return HPBarPart::On(t ? t->gameObject() : nullptr);
  };
  imgHPBar = part("imgHPBar");
  imgHPBarEffect = part("imgHPBarEffect");
  imgHPBarBg = part("imgHPBarBg");
  for (const glm::vec4& c : f.Colors("colorHPs")) colorHPs.push_back(c);
  colorHPNone = f.Color("colorHPNone", colorHPNone);
  folowCamera = f.Bool("folowCamera", folowCamera);
  hpMax = f.Float("hpMax", hpMax);
}

void UIHPBar::Awake() {
  // Created in code (no template fields): take the parts from children of those names.
  auto find = [this](const char* n) {
    auto* t = transform()->FindDeep(n);
    return HPBarPart::On(t ? t->gameObject() : nullptr);
  };
  if (!imgHPBar) imgHPBar = find("imgHPBar");
  if (!imgHPBarEffect) imgHPBarEffect = find("imgHPBarEffect");
  if (!imgHPBarBg) imgHPBarBg = find("imgHPBarBg");
}

// A tall boss's bar would reach the battle layout's stage label at the top of the screen: the
// bar comes down to just under it (its authored place otherwise).
void UIHPBar::KeepUnderHud(const engine::render::Camera& cam) {
  if (!placed_) {
    authored_ = transform()->localPosition;
    placed_ = true;
  }
  transform()->localPosition = authored_;
  HomeManager* home = HomeManager::Instance.get();
  if (!home || !home->txtIngameLevel || !home->txtIngameLevel->gameObject()->activeInHierarchy()) return;
  const engine::ui::Rect label = engine::ui::WorldFrameOf(home->txtIngameLevel->gameObject()).CanvasRect();
  const float limit = engine::ui::Canvas::CanvasToScreen(label.min).y - 8.f;  // pixels, up from the bottom
  const glm::vec2 screen = cam.ScreenSize();
  if (screen.y <= 0.f || !cam.orthographic) return;
  const float pixelsPerUnit = screen.y / (2.f * cam.orthographicSize);
  // The bar's top edge (its quads are about 0.08 high either side of the centre).
  const float top = cam.WorldToScreenPoint(transform()->position()).y + 0.1f * transform()->lossyScale().y * pixelsPerUnit;
  if (top <= limit) return;
  transform()->SetPosition(transform()->position() - cam.transform()->up() * ((top - limit) / pixelsPerUnit));
}

void UIHPBar::Show() { gameObject()->SetActive(true); }
void UIHPBar::Hide() { gameObject()->SetActive(false); }

void UIHPBar::SetHpMax(float max) {
  hpMax = max;
  if (!colorHPs.empty()) imgHPBar.SetColor(colorHPs.back());
  imgHPBar.SetFill(1.f);
}

void UIHPBar::UpdateHpMax(float max) {
  hpMax = max;
  if (!colorHPs.empty()) imgHPBar.SetColor(colorHPs.back());
}

void UIHPBar::UpdateHpBar(float curHp) {
  float old = imgHPBar.fill();
  float fillNew;
  int n = static_cast<int>(colorHPs.size());
  if (n > 0) {
    float perLayer = hpMax / n;
    int layer = perLayer > 0.f ? static_cast<int>(std::trunc(curHp / perLayer)) : 0;
    layer = std::clamp(layer, 0, n - 1);
    imgHPBar.SetColor(colorHPs[layer]);
    fillNew = perLayer > 0.f ? (curHp - perLayer * layer) / perLayer : 0.f;
    imgHPBarBg.SetColor(layer > 0 ? colorHPs[layer - 1] : colorHPNone);
  } else {
    fillNew = hpMax != 0.f ? curHp / hpMax : 0.f;
  }
  imgHPBar.SetFill(std::clamp(fillNew, 0.f, 1.f));
  float trail = imgHPBarEffect.fill();
  if (trail > old) {
    if (old < fillNew) imgHPBarEffect.SetFill(1.f);
  } else {
    imgHPBarEffect.SetFill(old < fillNew ? 1.f : old);
  }
  imgHPBarEffect.SetActive(true);
}

void UIHPBar::Update() {
  bool onCanvas = gameObject()->GetComponentInParent<engine::ui::Canvas>() != nullptr;
  auto* cam = engine::render::Camera::main();
  // Only world bars turn; a bar on a canvas already faces the player.
  if (folowCamera && !onCanvas && cam) transform()->SetRotation(cam->transform()->rotation());
  if (!onCanvas && cam) KeepUnderHud(*cam);
  float bar = imgHPBar.fill(), trail = imgHPBarEffect.fill();
  if (imgHPBarEffect.active() && bar < trail) {
    trail -= 0.3f * engine::Time::deltaTime;
    imgHPBarEffect.SetFill(trail);
    if (bar >= trail) imgHPBarEffect.SetActive(false);
  } else if (imgHPBarEffect.active() && bar >= trail) {
    imgHPBarEffect.SetActive(false);
  }
}
