/*
 * Supplies the pool with a factory that runs when no free copy exists. The template is therefore
 * checked only when a new copy is needed, and position reaches only new copies: the caller has to
 * place a reused one itself.
 */
#include "game/monsters/ProjectilePool.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

void PrefabTemplate::ReadFields(const engine::Fields& f) { prefab = f.String("prefab"); }

engine::GameObject* ProjectilePool::Get(engine::ObjectPool& pool, engine::GameObject* templ,
                                        const glm::vec3& position) {
  return pool.Get([&] {
    if (!templ) throw std::runtime_error("projectile pool: no template");
    auto* source = templ->GetComponent<PrefabTemplate>();
    if (!source || source->prefab.empty())
      throw std::runtime_error("projectile pool: template '" + templ->name() + "' names no prefab");
    engine::GameObject* copy = engine::Prefab::Instantiate(source->prefab, position, glm::quat(1.f, 0.f, 0.f, 0.f));
    copy->SetActive(false);  // the firer sets its fields first, then switches it on
    return copy;
  });
}
