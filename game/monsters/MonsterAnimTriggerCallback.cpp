/*
 * Binds animation messages by name and passes them to the MonsterBase found on the root object.
 * Attack timing goes straight to the monster's handlers, effect events switch objects in its goFxs
 * list, and sounds play at this object's position without needing a monster. The lookup happens
 * once, on enabling or on the first event.
 */
#include "game/monsters/MonsterAnimTriggerCallback.h"

#include "engine/scene/GameObject.h"
#include "game/audio/SoundController.h"
#include "game/monsters/MonsterBase.h"

void MonsterAnimTriggerCallback::Awake() {
  BindMessage("OnStartAttack", [this](const engine::MessageArg&) { OnStartAttack(); });
  BindMessage("OnDelayAttack", [this](const engine::MessageArg&) { OnDelayAttack(); });
  BindMessage("OnAttack", [this](const engine::MessageArg&) { OnAttack(); });
  BindMessage("OnAnimDone", [this](const engine::MessageArg&) { OnAnimDone(); });
  BindMessage("OnShowFx", [this](const engine::MessageArg& a) { OnShowFx(a.s); });
  BindMessage("OnHideFx", [this](const engine::MessageArg& a) { OnHideFx(a.s); });
  BindMessage("OnPlaySound", [this](const engine::MessageArg& a) { OnPlaySound(a.s); });
}

void MonsterAnimTriggerCallback::OnEnable() {
  if (isInit) return;
  // Monsters are root objects of the scene, so the owner sits on the root.
  _monster = transform()->root()->gameObject()->GetComponent<MonsterBase>();
  // Set even when the lookup finds nothing, so it isn't repeated and the handlers then do nothing.
  isInit = true;
}

MonsterBase* MonsterAnimTriggerCallback::Monster() {
  // Covers a message that arrives before OnEnable has run.
  if (!isInit) OnEnable();
  return _monster.get();
}

void MonsterAnimTriggerCallback::OnStartAttack() {
  if (auto* m = Monster()) m->OnStartAttack();
}
void MonsterAnimTriggerCallback::OnDelayAttack() {
  if (auto* m = Monster()) m->OnDelayAttack();
}
void MonsterAnimTriggerCallback::OnAttack() {
  if (auto* m = Monster()) m->OnAttack();
}
void MonsterAnimTriggerCallback::OnAnimDone() {
  if (auto* m = Monster()) m->OnAnimDone();
}

void MonsterAnimTriggerCallback::OnShowFx(const std::string& fx) {
  auto* m = Monster();
  if (!m) return;
  // Searching backwards from position 0 can only match at the start, so "hit" selects "hit_1" but
  // not "big_hit".
  for (auto& go : m->goFxs)
    if (go && go->name().rfind(fx, 0) == 0) go->SetActive(true);
}

void MonsterAnimTriggerCallback::OnHideFx(const std::string& fx) {
  auto* m = Monster();
  if (!m) return;
  for (auto& go : m->goFxs)
    if (go && go->name().rfind(fx, 0) == 0) go->SetActive(false);
}

void MonsterAnimTriggerCallback::OnPlaySound(const std::string& sound) {
  if (auto* s = SoundController::Instance()) s->PlaySound3D(sound, transform()->position());
}
