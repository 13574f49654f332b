#include "engine/scene/Prefab.h"

#include <charconv>

#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f;
  return f;
}
std::map<std::string, std::shared_ptr<const Json>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Json>> c;
  return c;
}

glm::vec3 ReadVec3(const Json& j, glm::vec3 def) {
  if (j.is_number()) return glm::vec3(j.get<float>());
  if (!j.is_array() || j.size() < 3) return def;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

struct Pending {
  Component* component;
  const Json* json;
  GameObject* root;
  std::string where;
};

GameObject* Build(const Json& node, Transform* parent, GameObject* root, const std::string& where, int depth,
                  std::vector<Pending>& pending);

GameObject* BuildNode(const Json& node, Transform* parent, GameObject* root, const std::string& where, int depth,
                      std::vector<Pending>& pending) {
  if (depth > 32) throw PrefabError(where + ": prefabs nest too deep");
  if (!node.is_object()) throw PrefabError(where + ": an object entry must be a JSON object");
  GameObject* go;
  if (node.contains("prefab")) {
    // A nested prefab: its own tree, with this entry's name and transform on top.
    std::string path = node["prefab"].get<std::string>();
    auto inner = Prefab::Load(path);
    go = Build(*inner, parent, root, path, depth + 1, pending);
  } else {
    go = GameObject::Create(node.value("name", std::string("GameObject")), parent);
  }
  if (node.contains("name")) go->SetName(node["name"].get<std::string>());
  if (!root) root = go;
  if (node.contains("tag")) go->tag = node["tag"].get<std::string>();
  if (node.contains("layer")) go->layer = node["layer"].get<int>();
  Transform* t = go->transform();
  if (node.contains("position")) t->localPosition = ReadVec3(node["position"], t->localPosition);
  if (node.contains("rotation")) t->SetLocalEulerAngles(ReadVec3(node["rotation"], glm::vec3(0.f)));
  if (node.contains("scale")) t->localScale = ReadVec3(node["scale"], t->localScale);
  if (node.contains("components")) {
    for (const auto& c : node["components"]) {
      std::string type = c.value("type", std::string());
      if (!ComponentRegistry::Has(type))
        throw PrefabError(where + ": object '" + go->name() + "' has unknown component type '" + type + "'");
      Component* comp = ComponentRegistry::Add(*go, type);
      if (c.contains("enabled") && !c["enabled"].get<bool>()) comp->SetEnabled(false);
      pending.push_back({comp, &c, root, where + ": " + go->name() + "/" + type});
    }
  }
  if (node.contains("children"))
    for (const auto& child : node["children"]) BuildNode(child, t, root, where, depth, pending);
  if (node.contains("active") && !node["active"].get<bool>()) go->SetActive(false);
  return go;
}

GameObject* Build(const Json& node, Transform* parent, GameObject* root, const std::string& where, int depth,
                  std::vector<Pending>& pending) {
  return BuildNode(node, parent, root, where, depth, pending);
}
}  // namespace

// --- Fields -------------------------------------------------------------------------------

Fields::Fields(const Json& json, GameObject* root, std::string where)
    : json_(json),
      root_(root),
      where_(std::move(where)),
      reader_(json, where_, [](const FieldProblem& p) {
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
  std::vector<float> v;
  if (!reader_(key, v)) return def;
  if (v.size() < 2) Fail(key, "must be [x, y]");
  return {v[0], v[1]};
}
glm::vec3 Fields::Vec3(const std::string& key, glm::vec3 def) const {
  const Json* j = reader_.Find(key);
  if (j && j->is_number()) return glm::vec3(j->get<float>());  // one number: the same on every axis
  return ReadOr(reader_, key, def);
}
glm::vec4 Fields::Color(const std::string& key, glm::vec4 def) const {
  const Json* j = reader_.Find(key);
  if (!j) return def;
  if (j->is_string()) {
    std::string s = j->get<std::string>();
    if (s.size() != 7 && s.size() != 9) Fail(key, "must be \"#rrggbb\" or \"#rrggbbaa\"");
    if (s[0] != '#') Fail(key, "must be \"#rrggbb\"");
    // Exactly two hex digits each: "#1g2233" or "#-12233" must not pass as some other colour.
    auto hex = [&](size_t i) {
      unsigned v = 0;
      auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
      if (ec != std::errc() || p != s.data() + i + 2) Fail(key, "bad hex colour");
      return static_cast<float>(v) / 255.f;
    };
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
  }
  std::vector<float> c;
  if (!reader_(key, c) || c.size() < 3) Fail(key, "must be [r, g, b(, a)] or \"#rrggbb[aa]\"");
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
GameObject* Fields::Object(const std::string& key) const {
  std::string path = String(key);
  if (path.empty()) return nullptr;
  if (path == ".") return root_;
  Transform* t = root_->transform()->Find(path);
  if (!t) Fail(key, "no object at path '" + path + "'");
  return t->gameObject();
}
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
Component* ComponentRegistry::Add(GameObject& go, const std::string& type) { return Factories().at(type)(go); }

// --- Prefab ---------------------------------------------------------------------------------

std::shared_ptr<const Json> Prefab::Load(const std::string& path) {
  auto it = Cache().find(path);
  if (it != Cache().end()) return it->second;
  std::optional<Json> j;
  try {
    j = Resources::LoadJson(path);
  } catch (const ResourceError& e) {
    throw PrefabError(e.what());
  }
  if (!j) throw PrefabError("missing prefab \"" + path + "\"");
  auto ptr = std::make_shared<const Json>(std::move(*j));
  Cache()[path] = ptr;
  return ptr;
}

bool Prefab::Exists(const std::string& path) {
  return Cache().count(path) != 0 || Resources::FindFile(path).has_value();
}

GameObject* Prefab::InstantiateJson(const Json& json, Transform* parent, const std::string& where,
                                    const glm::vec3* position, const glm::quat* rotation) {
  Engine& e = Engine::Instance();
  bool wasSuspended = e.lifecycleSuspended();
  e.SuspendLifecycle(true);
  std::vector<Pending> pending;
  GameObject* root = nullptr;
  const size_t before = e.objects().size();
  // On bad data, everything this call created goes again.
  auto undo = [&] {
    for (size_t i = before; i < e.objects().size(); ++i) GameObject::Destroy(e.objects()[i].get());
  };
  try {
    root = BuildNode(json, parent, nullptr, where, 0, pending);
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    for (auto& p : pending) p.component->ReadFields(Fields(*p.json, p.root, p.where));
  } catch (const nlohmann::json::exception& ex) {
    e.SuspendLifecycle(wasSuspended);
    undo();
    throw PrefabError(where + ": " + ex.what());
  } catch (...) {
    e.SuspendLifecycle(wasSuspended);
    undo();
    throw;
  }
  e.SuspendLifecycle(wasSuspended);
  if (!wasSuspended) e.ActivateTree(root);
  return root;
}

GameObject* Prefab::Instantiate(const std::string& path, Transform* parent) {
  auto json = Load(path);
  return InstantiateJson(*json, parent, path);
}

GameObject* Prefab::Instantiate(const std::string& path, glm::vec3 position, glm::quat rotation, Transform* parent) {
  auto json = Load(path);
  return InstantiateJson(*json, parent, path, &position, &rotation);
}

void Prefab::ClearCache() { Cache().clear(); }

}  // namespace engine
