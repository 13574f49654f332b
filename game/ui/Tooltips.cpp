/*
 * Shows a text panel near a given window position and closes it on a pointer release. Show sets
 * the text at once but spreads the layout over two end-of-frame steps: the first sizes and places
 * the panel, the second pulls it back inside its area. Only then does isShowDone let Update react
 * to a release.
 */
#include "game/ui/Tooltips.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/ui/Canvas.h"
#include "game/core/Extensions.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

// Bound when the fields are read too: the tooltip starts hidden, so Awake waits for its first show.
void Tooltips::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  Bind();
}

void Tooltips::Awake() {
  BaseUI::Awake();
  Bind();
}

void Tooltips::Bind() {
  // Called from both ReadFields and Awake; a found textContent means the lookups are done.
  if (textContent) return;
  rectTransform = GetComponent<engine::ui::RectTransform>();
  bgText = uibind::Get<engine::ui::RectTransform>(this, "bgText");
  textContent = uibind::Get<engine::ui::Text>(this, "textContent");
}

void Tooltips::FitPanelToText() {
  if (!bgText || !textContent) return;
  glm::vec2 need = textContent->PreferredSize();
  // The margins are totals for both sides: a text of 200 by 40 gives a panel of 248 by 72.
  bgText->sizeDelta = need + glm::vec2(48.f, 32.f);
}

void Tooltips::Show(const std::string& content, glm::vec3 position, engine::ui::TextAnchor textAnchor) {
  if (textContent) {
    textContent->text = content;
    textContent->alignment = textAnchor;
  }
  // Cleared so that a release before the layout is finished, such as the one ending the opening
  // press, does not close the tooltip.
  isShowDone = false;
  gameObject()->SetActive(true);
  // The steps run on the manager: it is always active, while this popup may be hidden.
  engine::Component* host = UIManager::Exists() ? static_cast<engine::Component*>(UIManager::Instance()) : this;
  // The steps run later on another object, so they check this reference in case the tooltip has
  // been destroyed by then.
  engine::Ref<Tooltips> self(this);
  Extensions::StartActionEndOfFrame(host, [self, position, host] {
    if (!self) return;
    if (self->textContent) {
      self->textContent->gameObject()->SetActive(false);
      self->textContent->gameObject()->SetActive(true);
    }
    self->FitPanelToText();
    if (self->bgText) {
      // From window pixels to the area's space (origin at its centre).
      engine::ui::Frame area = engine::ui::WorldFrameOf(self->gameObject());
      glm::vec2 canvasPos = engine::ui::Canvas::ScreenToCanvas(glm::vec2(position));
      // Undoes the area's offset and scale. With canvas x 500, origin 100 and scale 2, local x is
      // 200; an area centre at 50 then gives 150 as the anchored position.
      glm::vec2 local = (canvasPos - area.origin) / area.scale;
      glm::vec2 centreOffset = area.local.center();
      self->bgText->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
      self->bgText->SetAnchoredPosition(local - centreOffset);
    }
    // The clamp waits for another end of frame, after the panel has its new size and position.
    Extensions::StartActionEndOfFrame(host, [self] {
      if (!self) return;
      self->ValidateShowPoint();
      self->isShowDone = true;
    });
  });
}

void Tooltips::ValidateShowPoint() {
  if (!bgText) return;
  glm::vec2 panel = bgText->sizeDelta;
  glm::vec2 areaSize = rectTransform ? rectTransform->Size() : engine::ui::Canvas::ScreenFrame().local.size();
  float w = panel.x * 0.5f, h = panel.y * 0.5f;
  float W = areaSize.x * 0.5f, H = areaSize.y * 0.5f;
  glm::vec2 p = bgText->anchoredPosition();
  float x = p.x, y = p.y;
  // Works with half sizes measured from the centre. With W 400, w 100 and x 350, the edge would
  // reach 450, so x becomes 290 and the edge stops at 390, ten units inside.
  if (x < 0 && w + std::abs(x) > W) x = -(W - w - 10);
  if (x > 0 && w + x > W) x = W - w - 10;
  if (y > 0 && h + y > H) y = H - h - 10;
  if (y < 0 && h + std::abs(y) > H) y = -(H - h - 10);
  bgText->SetAnchoredPosition({x, y});
}

void Tooltips::Update() {
  if (!isShowDone || !gameObject()->activeInHierarchy()) return;
  for (const auto& e : engine::Input::pointerEvents()) {
    // Only pointer 0 counts, so lifting a second finger leaves the tooltip open.
    if (e.phase == engine::PointerPhase::Up && e.pointerId == 0) {
      BaseUI::Close();
      return;
    }
  }
}
