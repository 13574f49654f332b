/*
 * Turns prefab JSON into live object trees. Prefab loads and caches a document, BuildNode creates
 * the objects and components and queues a Pending entry per component, and only then does
 * InstantiateJson give the queued components their Fields, so a path can name an object built
 * later. Lifecycle calls stay suspended meanwhile, and the tree is activated last unless a caller
 * had already suspended them. The queue points into the JSON instead of copying it, so the
 * documents must stay alive, nested ones through the cache, until the fields are read.
 */
#include "engine/scene/Prefab.h"

#include <charconv>

#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

// A local static is built on first use, so a type can be registered from another file's static
// initialiser, whatever order those run in.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f;
  return f;
}
// Parsed documents by resource path, shared read-only; a pointer already handed out stays valid
// after ClearCache.
std::map<std::string, std::shared_ptr<const Json>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Json>> c;
  return c;
}

// [x, y, z], or one number for all three axes (a uniform scale).
bool ReadVec3(FieldReader& r, const std::string& key, glm::vec3& out) {
  const Json* j = r.Find(key);
  // A plain 1.5 becomes (1.5, 1.5, 1.5). Other forms, and a missing member, go to the reader
  // below, whose result tells the caller whether the member was there.
  if (j && j->is_number()) {
    out = glm::vec3(j->get<float>());
    return true;
  }
  return r(key, out);
}

[[noreturn]] void ThrowNodeProblem(const FieldProblem& p) { throw PrefabError(p.ToString()); }

// A built component whose fields are still to be read. `json` points into the prefab document and
// `where` is the prefix of its error messages.
struct Pending {
  Component* component;
  const Json* json;
  GameObject* root;
  std::string where;
};

// An entry of "components" or "children", read before anything of it is built.
struct NodeEntry {
  const Json* json = nullptr;
  std::string path;     // member path in the prefab ("children[1].children[0]")
  std::string type;     // a component's type name
  bool enabled = true;  // a component's
};

// One object entry of a prefab: {"name", "tag", "layer", "position", "rotation", "scale",
// "active", "components", "children"}, or {"prefab": path, ...} for a nested prefab whose root
// takes this entry's name and transform ("_" members are comments). Null members count as
// missing; a bad or unknown one is a PrefabError naming the prefab and the member path.
GameObject* BuildNode(const Json& node, Transform* parent, GameObject* root, const std::string& where,
                      const std::string& path, int depth, std::vector<Pending>& pending) {
  // Only a nested prefab adds to the depth, children do not. This ends a prefab that contains
  // itself: depths 0 to 32 build, 33 throws.
  if (depth > 32) throw PrefabError(where + ": prefabs nest too deep");
  FieldReader r(node, where, ThrowNodeProblem, path);
  r.NullIsMissing().TrackUnknown();
  std::string prefab, name = "GameObject", tag;
  int layer = 0;
  bool active = true;
  glm::vec3 position(0.f), euler(0.f), scale(1.f);
  const bool nested = r("prefab", prefab), named = r("name", name), tagged = r("tag", tag),
             layered = r("layer", layer), placed = ReadVec3(r, "position", position),
             turned = ReadVec3(r, "rotation", euler), scaled = ReadVec3(r, "scale", scale);
  r("active", active);
  // The two lists go through a reader that does not track unknown members: a component entry
  // holds that component's own fields (Fields reads them), a child is checked when it is built.
  r.Find("components");
  r.Find("children");
  // Needs the known members asked for beforehand, which is why both lists are looked up above and
  // the results dropped.
  r.ReportUnknown();
  FieldReader lists(node, where, ThrowNodeProblem, path);
  lists.NullIsMissing();
  std::vector<NodeEntry> components, children;
  lists.Objects("components", components, [](FieldReader& c, NodeEntry& e) {
    c("type", e.type, Required{});
    c("enabled", e.enabled);
    e.json = &c.json();
  });
  lists.Objects("children", children, [](FieldReader& c, NodeEntry& e) {
    e.json = &c.json();
    e.path = c.path();
  });

  GameObject* go;
  if (nested) {
    // The nested prefab's path becomes `where` and the member path starts again empty, so problems
    // are named against the document that holds them. Its components are queued ahead of this
    // entry's own.
    go = BuildNode(*Prefab::Load(prefab), parent, root, prefab, "", depth + 1, pending);
    if (named) go->SetName(name);
  } else {
    go = GameObject::Create(name, parent);
  }
  if (!root) root = go;
  // Only members that were written are applied. A nested prefab thus keeps its own tag, layer and
  // transform where the entry is silent, instead of being reset to defaults such as scale 1.
  if (tagged) go->tag = tag;
  if (layered) go->layer = layer;
  Transform* t = go->transform();
  if (placed) t->localPosition = position;
  if (turned) t->SetLocalEulerAngles(euler);
  if (scaled) t->localScale = scale;
  for (const auto& c : components) {
    // Asked first because Add looks the type up with at(), whose std::out_of_range would name
    // neither the prefab nor the object.
    if (!ComponentRegistry::Has(c.type))
      throw PrefabError(where + ": object '" + go->name() + "' has unknown component type '" + c.type + "'");
    Component* comp = ComponentRegistry::Add(*go, c.type);
    if (!c.enabled) comp->SetEnabled(false);
    // The label for a MonsterBat on object Body in prefab "Enemies/Bat" is "Enemies/Bat:
    // Body/MonsterBat".
    pending.push_back({comp, c.json, root, where + ": " + go->name() + "/" + c.type});
  }
  for (const auto& child : children) BuildNode(*child.json, t, root, where, child.path, depth, pending);
  if (!active) go->SetActive(false);
  return go;
}
}  // namespace

// --- Fields -------------------------------------------------------------------------------

Fields::Fields(const Json& json, GameObject* root, std::string where)
    : json_(json),
      root_(root),
      where_(std::move(where)),
      reader_(json, where_, [](const FieldProblem& p) {
        // A problem without a field name leaves out the dot, so the message does not read as if a
        // member were meant.
        throw PrefabError(p.file + (p.field.empty() ? "" : "." + p.field) + ": " + p.why);
      }) {
  reader_.NullIsMissing();
}

void Fields::Fail(const std::string& key, const std::string& why) const {
  throw PrefabError(where_ + "." + key + ": " + why);
}

namespace {
// The member read into a copy of `def`; the default stays when it is missing.
template <class T>
T ReadOr(FieldReader& r, const std::string& key, T def) {
  r(key, def);
  return def;
}
}  // namespace

float Fields::Float(const std::string& key, float def) const { return ReadOr(reader_, key, def); }
int Fields::Int(const std::string& key, int def) const { return ReadOr(reader_, key, def); }
bool Fields::Bool(const std::string& key, bool def) const { return ReadOr(reader_, key, def); }
std::string Fields::String(const std::string& key, const std::string& def) const { return ReadOr(reader_, key, def); }
glm::vec2 Fields::Vec2(const std::string& key, glm::vec2 def) const {
  // Read as a list of any length: one number is refused, and numbers after the second are ignored.
  std::vector<float> v;
  if (!reader_(key, v)) return def;
  if (v.size() < 2) Fail(key, "must be [x, y]");
  return {v[0], v[1]};
}
glm::vec3 Fields::Vec3(const std::string& key, glm::vec3 def) const {
  ReadVec3(reader_, key, def);
  return def;
}
glm::vec4 Fields::Color(const std::string& key, glm::vec4 def) const {
  const Json* j = reader_.Find(key);
  return j ? ColorValue(*j, key) : def;
}
std::vector<glm::vec4> Fields::Colors(const std::string& key) const {
  const Json* j = reader_.Find(key);
  if (!j) return {};
  if (!j->is_array()) Fail(key, "must be an array of colours");
  std::vector<glm::vec4> out;
  // The index goes into the path, so a bad third entry of "tints" is reported as "tints[2]". One
  // bad entry fails the whole list.
  for (size_t i = 0; i < j->size(); ++i) out.push_back(ColorValue((*j)[i], key + "[" + std::to_string(i) + "]"));
  return out;
}
// Accepts both colour forms. Alpha is 1 when the text has only six digits or the array only three
// numbers.
glm::vec4 Fields::ColorValue(const Json& j, const std::string& path) const {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) Fail(path, "must be \"#rrggbb\" or \"#rrggbbaa\"");
    if (s[0] != '#') Fail(path, "must be \"#rrggbb\"");
    // Exactly two hex digits each: "#1g2233" or "#-12233" must not pass as some other colour.
    auto hex = [&](size_t i) {
      unsigned v = 0;
      auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
      if (ec != std::errc() || p != s.data() + i + 2) Fail(path, "bad hex colour");
      // Scales 0..255 to 0..1: "#ff8000" gives 1, 128/255 (about 0.502) and 0.
      return static_cast<float>(v) / 255.f;
    };
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
  }
  // Array components are taken as written, neither divided by 255 nor clamped; entries after the
  // fourth are ignored.
  std::vector<float> c;
  if (!reader_.Value(j, path, c) || c.size() < 3) Fail(path, "must be [r, g, b(, a)] or \"#rrggbb[aa]\"");
  return {c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.f};
}
std::vector<float> Fields::Floats(const std::string& key) const { return ReadOr(reader_, key, std::vector<float>{}); }
std::vector<int> Fields::Ints(const std::string& key) const { return ReadOr(reader_, key, std::vector<int>{}); }
std::vector<std::string> Fields::Strings(const std::string& key) const {
  return ReadOr(reader_, key, std::vector<std::string>{});
}
std::vector<glm::vec3> Fields::Points(const std::string& key) const {
  return ReadOr(reader_, key, std::vector<glm::vec3>{});
}
StringMap Fields::Texts(const std::string& key) const { return ReadOr(reader_, key, StringMap{}); }
bool Fields::IsText(const std::string& key) const {
  const Json* j = reader_.Find(key);
  return j && j->is_string();
}
bool Fields::IsFlag(const std::string& key) const {
  const Json* j = reader_.Find(key);
  return j && j->is_boolean();
}
Fields Fields::Nested(const std::string& key) const {
  // Static because Fields keeps a reference to its JSON; a local empty object would be gone once
  // this returns.
  static const Json empty = Json::object();
  const Json* j = reader_.Find(key);
  return Fields(j ? *j : empty, root_, where_ + "." + key);
}
// Searches from the root kept in this Fields, not from the component's own object; "." is that
// root itself. The tree must be complete before this is called.
GameObject* Fields::Object(const std::string& key) const {
  std::string path = String(key);
  if (path.empty()) return nullptr;
  if (path == ".") return root_;
  Transform* t = root_->transform()->Find(path);
  if (!t) Fail(key, "no object at path '" + path + "'");
  return t->gameObject();
}
// Gives one object per listed path, in the same order, so indexes match the data; a missing list
// gives an empty result.
std::vector<GameObject*> Fields::Objects(const std::string& key) const {
  std::vector<GameObject*> out;
  for (const auto& path : Strings(key)) {
    Transform* t = path == "." ? root_->transform() : root_->transform()->Find(path);
    if (!t) Fail(key, "no object at path '" + path + "'");
    out.push_back(t->gameObject());
  }
  return out;
}

// --- Registry -------------------------------------------------------------------------------

void ComponentRegistry::Register(const std::string& type, Factory f) { Factories()[type] = std::move(f); }
bool ComponentRegistry::Has(const std::string& type) { return Factories().count(type) != 0; }
// The type must be registered, otherwise at() throws; Has tells beforehand.
Component* ComponentRegistry::Add(GameObject& go, const std::string& type) { return Factories().at(type)(go); }

// --- Prefab ---------------------------------------------------------------------------------

std::shared_ptr<const Json> Prefab::Load(const std::string& path) {
  auto it = Cache().find(path);
  if (it != Cache().end()) return it->second;
  std::optional<Json> j;
  try {
    // An empty result means there is no such resource, while a ResourceError means it could not be
    // loaded. Both leave as PrefabError, so callers handle one type.
    j = Resources::LoadJson(path);
  } catch (const ResourceError& e) {
    throw PrefabError(e.what());
  }
  if (!j) throw PrefabError("missing prefab \"" + path + "\"");
  auto ptr = std::make_shared<const Json>(std::move(*j));
  // Reached only after a successful load, so a failed path is tried again next time.
  Cache()[path] = ptr;
  return ptr;
}

// Does not parse an uncached file, so true is no promise that Load will succeed.
bool Prefab::Exists(const std::string& path) {
  return Cache().count(path) != 0 || Resources::FindFile(path).has_value();
}

GameObject* Prefab::InstantiateJson(const Json& json, Transform* parent, const std::string& where,
                                    const glm::vec3* position, const glm::quat* rotation) {
  Engine& e = Engine::Instance();
  // Remembered because this call may run inside another one, for instance from a component's
  // ReadFields; the outer suspension must survive it.
  bool wasSuspended = e.lifecycleSuspended();
  e.SuspendLifecycle(true);
  std::vector<Pending> pending;
  GameObject* root = nullptr;
  const size_t before = e.objects().size();
  // On bad data, everything this call created goes again.
  auto undo = [&] {
    // New objects are expected at the end of the engine's list, so those from index `before` on
    // came from this call.
    for (size_t i = before; i < e.objects().size(); ++i) GameObject::Destroy(e.objects()[i].get());
  };
  try {
    root = BuildNode(json, parent, nullptr, where, "", 0, pending);
    // Replaces the placement from the data, and does so before components read their fields.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    for (auto& p : pending) p.component->ReadFields(Fields(*p.json, p.root, p.where));
  } catch (const nlohmann::json::exception& ex) {
    e.SuspendLifecycle(wasSuspended);
    undo();
    // The JSON library's own errors do not know the prefab, so its name is added here; other
    // exceptions pass on unchanged.
    throw PrefabError(where + ": " + ex.what());
  } catch (...) {
    e.SuspendLifecycle(wasSuspended);
    undo();
    throw;
  }
  e.SuspendLifecycle(wasSuspended);
  // Under an outer suspension the new tree is left unactivated for whoever suspended the
  // lifecycle.
  if (!wasSuspended) e.ActivateTree(root);
  return root;
}

GameObject* Prefab::Instantiate(const std::string& path, Transform* parent) {
  // This local pointer keeps the document alive while the build points into it, even if the cache
  // is cleared meanwhile.
  auto json = Load(path);
  return InstantiateJson(*json, parent, path);
}

GameObject* Prefab::Instantiate(const std::string& path, glm::vec3 position, glm::quat rotation, Transform* parent) {
  auto json = Load(path);
  return InstantiateJson(*json, parent, path, &position, &rotation);
}

void Prefab::ClearCache() { Cache().clear(); }

}  // namespace engine
