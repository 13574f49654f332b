/*
 * Runs a progress bar and a delayed scene load side by side from one duration; the bar only
 * displays progress and never triggers the load.
 */
#include "game/core/Root.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "game/core/Extensions.h"

void Root::ReadFields(const engine::Fields& f) {
  timeLoad = f.Float("timeLoad", timeLoad);
  imgFill = f.Component<engine::ui::Image>("imgFill");
}

void Root::Start() {
  if (imgFill) imgFill->fillAmount = 0.f;
  Extensions::StartDelayAction(this, timeLoad, [] { engine::Engine::Instance().LoadScene("Game"); });
}

void Root::Update() {
  if (timeLoad <= 0.f || engine::Time::deltaTime <= 0.f) return;
  // Adds deltaTime / timeLoad: a 0.02 s frame of a 2 s load adds 0.01.
  count += 1.f / (timeLoad / engine::Time::deltaTime);
  if (imgFill) imgFill->fillAmount = std::clamp(count, 0.f, 1.f);
}
