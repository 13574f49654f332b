/*
 * Builds a copy of the hero's prefab stripped to what draws and poses it, then dresses it. Build
 * filters the prefab's JSON before instantiating, then finds the weapon points, skin body and
 * animator in the copy and keeps them as plain pointers, so a HeroLook is usable only while its
 * root lives. DressEquipped reads the player's equipped ids, passes them through SetSkin and
 * Attach, and ends by triggering the idle pose.
 */
#include "game/ui/HeroLook.h"

#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/io/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"

namespace {
// Only what draws and poses the model.
engine::Json LookOnly(const engine::Json& node) {
  // A component whose type is not in this set, or that has no type, is dropped at each level of
  // the tree.
  static const std::set<std::string> keep = {"MeshRenderer", "Animator", "BlobShadow"};
  // Filtering works on a copy, so the loaded prefab JSON stays whole.
  engine::Json out = node;
  if (out.contains("components")) {
    engine::Json comps = engine::Json::array();
    for (const auto& c : out["components"])
      if (keep.count(c.value("type", ""))) comps.push_back(c);
    out["components"] = comps;
  }
  if (out.contains("children")) {
    engine::Json kids = engine::Json::array();
    for (const auto& c : out["children"]) kids.push_back(LookOnly(c));
    out["children"] = kids;
  }
  return out;
}

template <class T>
std::string ModelAt(const std::vector<T>& items, int id) {
  // An id outside the list gives an empty path, which Attach takes as nothing to hang: with 3
  // items, ids -1 and 3 both end there.
  return id >= 0 && id < static_cast<int>(items.size()) ? items[static_cast<size_t>(id)].model : std::string();
}
}  // namespace

HeroLook HeroLook::Build(const std::string& name) {
  HeroLook look;
  std::string path;
  const auto& heroes = GameData::staticData().dataHeroes;
  // The model comes from entry 1, so a list with a single hero ends in the empty object below.
  if (heroes.size() > 1) path = heroes[1].model;
  if (!path.empty() && engine::Prefab::Exists(path))
    look.root = engine::Prefab::InstantiateJson(LookOnly(*engine::Prefab::Load(path)), nullptr, path);
  if (!look.root) {
    look.root = engine::GameObject::Create(name);
    engine::log::Warnf("{}: no hero model '{}'", name, path);
  }
  look.root->SetName(name);
  engine::GameObject* root = look.root;
  // The model's own attachment points (the names the hero uses), else empty ones.
  auto point = [root](const char* n, const char* modelName) {
    engine::Transform* t = root->transform()->FindDeep(n);
    if (!t) t = root->transform()->FindDeep(modelName);
    // The last resort is an empty child of the root, so Build leaves none of the four points null.
    if (!t) t = engine::GameObject::Create(n, root->transform())->transform();
    return t;
  };
  look.gloveL = point("parentGloveL", "GlovePointL");
  look.gloveR = point("parentGloveR", "GlovePointR");
  look.sword = point("parentSword", "SwordPoint");
  look.hammer = point("parentHammer", "HammerPoint");
  if (auto* t = root->transform()->FindDeep("skinHero"))
    look.body = t->gameObject();
  else if (auto* torso = root->transform()->FindDeep("Torso"))
    look.body = torso->gameObject();
  look.animator = root->GetComponentInChildren<engine::Animator>(true);
  return look;
}

void HeroLook::Attach(engine::Transform* point, const std::string& model, bool isOpen) {
  if (!point) return;
  point->gameObject()->SetActive(isOpen);
  // A hidden point keeps its old copy, which is replaced when the point is next shown.
  if (!isOpen) return;
  if (point->childCount() > 0) engine::GameObject::Destroy(point->GetChild(0)->gameObject());
  // The old copy has been given up by now, so a missing model leaves the point empty.
  if (model.empty() || !engine::Prefab::Exists(model)) return;
  engine::GameObject* copy = engine::Prefab::Instantiate(model, point);
  copy->transform()->localPosition = glm::vec3(0.f);
}

void HeroLook::SetSkin(const std::string& material) const {
  if (!body) return;
  body->SetActive(true);
  auto* r = body->GetComponent<engine::render::MeshRenderer>();
  if (!r || material.empty()) return;
  if (auto m = engine::render::Material::Load(material)) r->SetSharedMaterial(m);
}

const char* HeroLook::PoseOf(WeaponEnum weapon) {
  switch (weapon) {
    case WeaponEnum::KATANA: return "IdleSword";
    case WeaponEnum::AXE: return "IdleHammer";
    default: return "IdleGlove";
  }
}

void HeroLook::DressEquipped(WeaponEnum weapon) const {
  const UserData& u = GameData::userData;
  const auto& sd = GameData::staticData();
  if (u.idSkinHeroCurrent >= 0 && u.idSkinHeroCurrent < static_cast<int>(sd.dataSkins.size()))
    SetSkin(sd.dataSkins[static_cast<size_t>(u.idSkinHeroCurrent)].skin);
  // Weapons other than KATANA and AXE count as gloves, matching the default case of PoseOf; the
  // two must change together.
  const bool gloves = weapon != WeaponEnum::KATANA && weapon != WeaponEnum::AXE;
  const std::string glove = ModelAt(sd.dataGloves, u.idSkinGloveCurrent);
  Attach(gloveL, glove, gloves);
  Attach(gloveR, glove, gloves);
  Attach(sword, ModelAt(sd.dataSwords, u.idSkinSwordCurrent), weapon == WeaponEnum::KATANA);
  Attach(hammer, ModelAt(sd.dataHammers, u.idSkinHammerCurrent), weapon == WeaponEnum::AXE);
  if (animator) animator->SetTrigger(PoseOf(weapon));
}
