/*
 * Assembles still battle scenes from prefabs and joins finished pictures into one contact sheet.
 * Prefabs are expanded to plain JSON without unregistered components, then instantiated, placed
 * and frozen in a pose, so resource roots and component types must be registered before anything
 * is spawned. A scene goes up in a fixed order: render settings and sky, arena, hero, monsters
 * with their effects, and the camera last, from the hero and target positions. One seeded
 * generator per scene supplies the random layout, so adding, dropping or reordering a draw moves
 * whatever is drawn after it.
 */
#include "tools/battle-shots/Staging.h"

#include <cmath>
#include <random>

#include <stb/stb_image.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Register.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/render/WorldUI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

using engine::GameObject;
using engine::Json;
using engine::Transform;
namespace render = engine::render;

namespace staging {

namespace {

// Works by recursion on two kinds of node. One that names a prefab becomes that prefab's flattened
// tree with a few overrides laid on top; a plain node is copied key by key, with its components
// filtered and its children flattened in turn.
Json FlattenNode(const Json& node, int depth) {
  // The depth grows by one for each child level as well as each prefab reference, so the limit
  // bounds both. A prefab that refers to itself ends here with an exception instead of recursing
  // without end.
  if (depth > 16) throw engine::PrefabError("prefabs nest too deep");
  Json out;
  if (node.contains("prefab")) {
    out = FlattenNode(*engine::Prefab::Load(node["prefab"].get<std::string>()), depth + 1);
    // Only these keys of the referring node override the prefab's root; other keys, components
    // included, are not carried over.
    for (const char* k : {"name", "tag", "position", "rotation", "scale", "active"})
      if (node.contains(k)) out[k] = node[k];
    // Extra children are appended after the prefab's own and do not replace them.
    if (node.contains("children"))
      for (auto& c : node["children"]) out["children"].push_back(FlattenNode(c, depth + 1));
    return out;
  }
  out = Json::object();
  for (auto& [k, v] : node.items()) {
    if (k == "components") {
      Json kept = Json::array();
      // What survives depends on the registry at this moment, so component types have to be
      // registered before the first flatten.
      for (auto& c : v)
        if (engine::ComponentRegistry::Has(c.value("type", std::string()))) kept.push_back(c);
      out[k] = kept;
    } else if (k == "children") {
      out[k] = Json::array();
      for (auto& c : v) out[k].push_back(FlattenNode(c, depth + 1));
    } else {
      out[k] = v;
    }
  }
  return out;
}

// The authored settings of the game components a picture imitates.
// A pointer into the node itself: value() would hand back a temporary copy of the list.
const Json* FindComponent(const Json& node, const std::string& type) {
  // The result is null when the node has no component array or no match, and it is valid only
  // while the node itself lives.
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (auto& c : *it)
    if (c.value("type", std::string()) == type) return &c;
  return nullptr;
}

void SetActiveDeep(GameObject* go, const std::string& name, bool on) {
  if (Transform* t = go->transform()->FindDeep(name)) t->gameObject()->SetActive(on);
}


// Both ends of Int can come up, while Range stops short of b. Every call advances the same
// generator, which is why some callers draw a value and throw it away.
struct Rng {
  std::mt19937 g;
  float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(g); }
  int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); }
};

// A telegraph zone under a monster, part way through its fade to the strike colour.
void ShowZone(GameObject* monster, const std::string& path, int index, glm::vec3 scale, float fade) {
  Transform* zone = monster->transform()->Find("Zone" + std::to_string(index));
  if (!zone) return;
  zone->gameObject()->SetActive(true);
  zone->localScale = scale;
  engine::Color from{1, 0.85f, 0.3f, 0.35f}, to{1, 0.16f, 0.1f, 0.8f};
  // The zone's own colours from the monster's prefab.
  auto j = engine::Prefab::Load(path);
  // Read from the raw prefab, since flattening drops component types that are not registered. Only
  // direct children are searched, by the zone's name, and a colour that is not authored keeps its
  // default.
  for (auto& c : (*j)["children"])
    if (c.value("name", std::string()) == zone->gameObject()->name())
      if (const Json* z = FindComponent(c, "MonsterZoneAttack")) {
        if (z->contains("cFrom")) from = render::ParseColor((*z)["cFrom"]);
        if (z->contains("cTo")) to = render::ParseColor((*z)["cTo"]);
      }
  // A linear blend of all four channels: with the default colours a fade of 0.7 takes alpha from
  // 0.35 to 0.665.
  for (auto* r : zone->gameObject()->GetComponentsInChildren<render::MeshRenderer>()) r->SetColor(glm::mix(from, to, fade));
}

void DamageNumber(glm::vec3 at, int value, bool crit) {
  GameObject* go = GameObject::Create(crit ? "DamageCrit" : "Damage");
  go->transform()->SetPosition(at);
  auto* t = go->AddComponent<render::WorldText>();
  t->text = std::to_string(value);
  t->size = crit ? 0.75f : 0.5f;
  t->color = crit ? engine::Color{1.f, 0.55f, 0.12f, 1.f} : engine::Color{1.f, 0.95f, 0.85f, 1.f};
  t->outline = 0.06f;
  t->outlineColor = {0.15f, 0.05f, 0.02f, 1.f};
  t->order = 10;
}

// The bar as authored (full): its fills are the game's to move, never the staging's.
void ShowHpBar(GameObject* unit) {
  if (Transform* bar = unit->transform()->Find("HPBar")) bar->gameObject()->SetActive(true);
}

void HitEffect(GameObject* monster) {
  if (Transform* fx = monster->transform()->Find("fxAttack")) {
    fx->gameObject()->SetActive(true);
    for (auto* b : fx->gameObject()->GetComponentsInChildren<render::ParticleBurst>()) b->Play();
    for (auto* f : fx->gameObject()->GetComponentsInChildren<render::Flash>()) f->Play();
  }
  if (auto* h = monster->GetComponent<render::HitFlash>()) h->Play(0.2f, 0.4f);
}

// Null means that the monster has no projectile, and callers test for it before spawning.
const char* ProjectileOf(int id) {
  switch (id) {
    case 2: return "Monsters/Projectiles/BatBullet";
    case 5: return "Monsters/Projectiles/DragonFireball";
    case 7: return "Monsters/Projectiles/WarlockStrike";
    case 100: return "Monsters/Projectiles/DemonBullet";
    case 101: return "Monsters/Projectiles/LizardLightning";
    case 102: return "Monsters/Projectiles/WormSpit";
    case 103: return "Monsters/Projectiles/WormRingBullet";
    default: return nullptr;
  }
}


void PlaceCamera(glm::vec3 hero, glm::vec3 target, const CameraFraming& f) {
  GameObject* cam = GameObject::Create("Main Camera");
  auto* c = cam->AddComponent<render::Camera>();
  c->orthographic = true;
  c->orthographicSize = f.orthographicSize;
  // As the battle camera follows: behind the hero, away from its target, looking at it.
  glm::vec3 away = hero - target;
  // Height is dropped so that the distance is measured along the ground; the camera's own height
  // is absolute.
  away.y = 0;
  // Normalizing a zero vector would give NaN, so a hero standing on its target gets a camera
  // straight behind on -Z. With the hero at z -3, the target at z -0.5 and the default framing,
  // the camera lands at (0, 6.5, -7.5).
  away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0, 0, -1);
  glm::vec3 p = hero + away * f.distance;
  cam->transform()->SetPosition({p.x, f.height, p.z});
  cam->transform()->LookAt(target);
}

}  // namespace

void Pose(GameObject* go, const std::string& state, float t) {
  for (auto* a : go->GetComponentsInChildren<engine::Animator>()) a->Play(state, t);
}

GameObject* PlaceHero(int weapon, int skin) {
  GameObject* hero = Spawn("Heroes/Hero", {0, 0, 0}, 0.f);
  static const char* kWeapon[] = {"Glove", "Sword", "Hammer"};
  static const char* kPoint[] = {"GlovePointR", "SwordPoint", "HammerPoint"};
  // Must come before the index is used, as both name tables have exactly three entries.
  weapon = std::clamp(weapon, 0, 2);
  // Weapon variants repeat every six skins: skin 8 with gloves asks for Glove2.
  std::string w = std::string("Heroes/Weapons/") + kWeapon[weapon] + std::to_string(skin % 6);
  if (engine::Resources::FindFile(w))
    if (Transform* point = hero->transform()->FindDeep(kPoint[weapon])) {
      engine::Prefab::InstantiateJson(Flatten(w), point);
      // Gloves come in pairs, so the same prefab is instantiated a second time at the left hand.
      if (weapon == 0)
        if (Transform* left = hero->transform()->FindDeep("GlovePointL")) engine::Prefab::InstantiateJson(Flatten(w), left);
    }
  std::string s = "Heroes/Skins/Skin" + std::to_string(skin);
  // Only the torso takes the skin's material. If the material, the part or its renderer is
  // missing, the hero keeps the look of its prefab.
  if (auto mat = render::Material::Load(s))
    if (Transform* torso = hero->transform()->FindDeep("Torso"))
      if (auto* r = torso->gameObject()->GetComponent<render::MeshRenderer>()) r->SetSharedMaterial(mat);
  return hero;
}

void Init() {
  std::vector<std::string> roots;
  for (const char* d : {TS_SOURCE_DIR "/data", TS_BINARY_DIR "/data"}) roots.emplace_back(d);
  engine::Resources::SetRoots(roots);
  render::RegisterComponents();
  engine::anim::RegisterComponents();
}

Json Flatten(const std::string& path) { return FlattenNode(*engine::Prefab::Load(path), 0); }

GameObject* Spawn(const std::string& path, glm::vec3 position, float yaw) {
  GameObject* go = engine::Prefab::InstantiateJson(Flatten(path));
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles({0, yaw, 0});
  // Shows the object even if its prefab is authored inactive.
  go->SetActive(true);
  return go;
}

void Build(const Shot& shot, const CameraFraming& framing, unsigned seed) {
  Rng rng{std::mt19937(seed)};
  // The reset comes before the sky is chosen, so that it cannot undo the choice.
  render::RenderSettings::Reset();
  render::RenderSettings::skybox = render::Material::Load("Sky/Sky" + std::to_string(shot.sky));
  Spawn("Map/Map" + std::to_string(shot.arena), {0, 0, 0}, 0.f);

  GameObject* hero = PlaceHero(shot.weapon, shot.skin);
  glm::vec3 heroPos{0.f, 0.f, -2.5f};
  hero->transform()->SetPosition(heroPos);
  // Ids from 100 up are bosses, and the first monster alone decides the framing of the fight. A
  // boss stands 4 units ahead of the hero, other targets 2.6.
  const bool boss = !shot.monsters.empty() && shot.monsters[0] >= 100;
  glm::vec3 targetPos = heroPos + glm::vec3(boss ? 0.8f : 0.5f, 0.f, boss ? 4.f : 2.6f);
  hero->transform()->LookAt(targetPos);
  Pose(hero, "Attack2", 0.45f);
  ShowHpBar(hero);

  for (size_t i = 0; i < shot.monsters.size(); ++i) {
    int id = shot.monsters[i];
    std::string path = "Monsters/Monster" + std::to_string(id);
    glm::vec3 pos = targetPos;
    if (i > 0) {
      // The rest of the turn, ahead of the hero and inside the portrait view.
      float across = shot.monsters.size() > 2 ? -2.f + 4.f * float(i - 1) / float(shot.monsters.size() - 2) : 1.5f;
      // With five monsters the other four start at x -2, -0.67, 0.67 and 2, each shifted by up to
      // 0.3. With two, the fixed 1.5 avoids a division by zero.
      pos = heroPos + glm::vec3(across + rng.Range(-0.3f, 0.3f), 0.f, rng.Range(4.f, 8.f));
    }
    GameObject* m = Spawn(path, pos, 0.f);
    m->transform()->LookAt(glm::vec3(heroPos.x, pos.y, heroPos.z));
    ShowHpBar(m);
    if (i > 0) (void)rng.Range(0.6f, 1.f);  // keeps the scene's random layout as before
    if (i == 0) {
      Pose(m, "hurt", 0.2f);
      HitEffect(m);
      // Above the bar, where the game puts its numbers' rise.
      float top = boss ? 3.4f : 2.f;
      // A tall monster lifts its numbers: a bar at height 1.8 gives a top of 2.25, which puts the
      // critical number at 2.6 and the plain one at 2.15.
      if (Transform* bar = m->transform()->Find("HPBar")) top = std::max(top, bar->position().y + 0.45f);
      DamageNumber(glm::vec3(pos.x - 0.4f, top + 0.35f, pos.z), 137, true);
      DamageNumber(glm::vec3(pos.x + 0.7f, top - 0.1f, pos.z - 0.3f), 64, false);
      if (boss) {
        ShowZone(m, path, 1, {2.8f, 1.f, 2.8f}, 0.7f);
        // Follows the "hurt" pose on purpose of order: the later call decides what a boss shows.
        Pose(m, "attack2", 0.3f);
      }
    } else if (i == 1) {
      // Winding up: the telegraph is out and warming towards the strike.
      Pose(m, "attack1", 0.35f);
      ShowZone(m, path, 0, {1.4f, 1.f, 2.2f}, 0.55f);
    } else {
      Pose(m, i % 2 ? "move" : "idle", rng.Range(0.f, 1.f));
    }
    // Shooters have a shot in the air towards the hero.
    if (const char* proj = ProjectileOf(id); proj && i <= 3) {
      glm::vec3 toHero = heroPos - pos;
      toHero.y = 0;
      // Not quite halfway to the hero and 0.7 above the ground: from a regular target at (0.5, 0,
      // 0.1) the shot hangs at (0.275, 0.7, -1.07).
      glm::vec3 at = pos + toHero * 0.45f + glm::vec3(0, 0.7f, 0);
      if (id == 7 || id == 101) at = heroPos + glm::vec3(1.2f, 0.f, 0.6f);  // strikes fall at a spot
      // Yaw is measured from +Z, so a shot flying straight along -Z gets 180 degrees.
      GameObject* b = Spawn(proj, at, glm::degrees(std::atan2(toHero.x, toHero.z)));
      // The list covers the parts of several projectiles; a name that this one lacks is skipped.
      for (const char* part : {"Bolt", "Effect", "goEffectLighting", "Area", "Marker"}) SetActiveDeep(b, part, true);
    }
  }
  PlaceCamera(heroPos, targetPos, framing);
}

void BuildCrowd(int arena, int monsters, const CameraFraming& framing, unsigned seed) {
  Rng rng{std::mt19937(seed)};
  render::RenderSettings::Reset();
  render::RenderSettings::skybox = render::Material::Load("Sky/Sky1");
  Spawn("Map/Map" + std::to_string(arena), {0, 0, 0}, 0.f);
  GameObject* hero = PlaceHero(1, 2);
  glm::vec3 heroPos{0, 0, -3};
  hero->transform()->SetPosition(heroPos);
  Pose(hero, "Attack1", 0.5f);
  ShowHpBar(hero);
  static const int kSpecies[] = {1, 2, 3, 4, 5, 6, 7, 8};
  glm::vec3 first{0, 0, -0.5f};
  for (int i = 0; i < monsters; ++i) {
    int id = kSpecies[i % 8];
    std::string path = "Monsters/Monster" + std::to_string(id);
    // The first monster has a fixed place because the camera looks at it, and it uses no random
    // draws for its position.
    glm::vec3 pos = i == 0 ? first : glm::vec3(rng.Range(-9.f, 9.f), 0.f, rng.Range(-1.f, 9.f));
    GameObject* m = Spawn(path, pos, rng.Range(0.f, 360.f));
    ShowHpBar(m);
    (void)rng.Range(0.2f, 1.f);  // keeps the scene's random layout as before
    Pose(m, i % 3 == 0 ? "attack1" : "move", rng.Range(0.f, 1.f));
    if (i % 4 == 1) ShowZone(m, path, 0, {1.4f, 1.f, 2.f}, rng.Range(0.f, 1.f));
    if (i % 5 == 0) HitEffect(m);
    // Every sixth monster shows a number and every twelfth a critical one: 0 and 12 are critical,
    // 6 and 18 plain.
    if (i % 6 == 0) DamageNumber(pos + glm::vec3(0, 2.f, 0), rng.Int(10, 300), i % 12 == 0);
    if (const char* proj = ProjectileOf(id); proj && i % 2 == 1) Spawn(proj, pos + glm::vec3(0, 0.7f, -1.f), 180.f);
  }
  PlaceCamera(heroPos, first, framing);
}

// The values follow the declaration order of Shot: name, arena, sky, monsters, weapon, skin. Most
// are plain ints, so reordering the fields would still compile and mix them up.
std::vector<Shot> StandardShots() {
  return {
      {"battle-arena1", 1, 1, {4, 1, 2, 3, 6}, 0, 0},
      {"battle-arena2", 2, 2, {3, 5, 7, 8, 2}, 1, 3},
      {"battle-arena3", 3, 3, {6, 2, 4, 1, 5}, 2, 5},
      {"battle-arena4", 4, 1, {8, 7, 3, 6, 4}, 1, 7},
      {"battle-arena5", 5, 2, {1, 5, 8, 2, 7}, 0, 8},
      {"boss-metal-knight", 1, 3, {100}, 1, 1},
      {"boss-lightning-lizard", 2, 1, {101}, 2, 2},
      {"boss-hungry-demons", 3, 2, {102}, 0, 4},
      {"boss-poison-worm", 4, 3, {103}, 1, 6},
  };
}

bool ContactSheet(const std::vector<std::string>& pngs, const std::string& out, int columns) {
  if (pngs.empty() || columns < 1) return false;
  int tw = 0, th = 0;
  std::vector<uint8_t> sheet;
  // Rounds up so that a partly filled last row has room: 10 pictures in 4 columns need 3 rows.
  int rows = (static_cast<int>(pngs.size()) + columns - 1) / columns;
  for (size_t i = 0; i < pngs.size(); ++i) {
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(pngs[i].c_str(), &w, &h, &n, 4);
    if (!img) {
      engine::log::Errorf("contact sheet: cannot read {}", pngs[i]);
      return false;
    }
    // The first picture fixes the cell size for the whole sheet, so 540x960 gives cells of
    // 270x480. Later pictures that are larger are cropped, and smaller ones leave the background
    // showing.
    if (sheet.empty()) {
      tw = w / 2, th = h / 2;
      sheet.assign(static_cast<size_t>(tw) * columns * th * rows * 4, 40);
    }
    int ox = (static_cast<int>(i) % columns) * tw, oy = (static_cast<int>(i) / columns) * th;
    // The second condition keeps each 2x2 block inside this picture, whose size may differ from
    // the first.
    for (int y = 0; y < th && 2 * y + 1 < h; ++y)
      for (int x = 0; x < tw && 2 * x + 1 < w; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          // k walks the block, k / 2 choosing the row and k % 2 the column. Values 10, 20, 30 and
          // 40 sum to 100 and store 25; the largest sum, 1020, still gives 255 and fits the byte.
          for (int k = 0; k < 4; ++k) sum += img[((static_cast<size_t>(2 * y + k / 2) * w) + 2 * x + k % 2) * 4 + c];
          sheet[((static_cast<size_t>(oy + y) * tw * columns) + ox + x) * 4 + c] = static_cast<uint8_t>(sum / 4);
        }
    stbi_image_free(img);
  }
  // Writing comes last, so an unreadable picture leaves no partial sheet behind.
  return render::WritePng(out, tw * columns, th * rows, sheet);
}

}  // namespace staging
