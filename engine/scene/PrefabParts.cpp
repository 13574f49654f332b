/*
 * Checks prefab data against the parts that component types declare. Require stores the list for a
 * type, and Check loads a prefab, expands it into a Node tree and walks it, searching below each
 * component's object. Types without a declaration are passed over, so Require has to run before
 * Check. Nodes point into the cached JSON, so the cache must not be cleared during a check.
 */
#include "engine/scene/PrefabParts.h"

#include <map>
#include <memory>

#include "engine/scene/Prefab.h"

namespace engine {
namespace {

std::map<std::string, std::vector<RequiredPart>>& Declared() {
  static std::map<std::string, std::vector<RequiredPart>> d;
  return d;
}

// The prefab's object tree as data, nested prefabs expanded the way Instantiate builds them.
struct Node {
  std::string name;
  std::vector<const Json*> components;
  std::vector<std::unique_ptr<Node>> children;
};

std::unique_ptr<Node> Expand(const Json& j, int depth) {
  if (depth > 32) throw PrefabError("prefabs nest too deep");
  if (!j.is_object()) throw PrefabError("an object entry must be a JSON object");
  std::unique_ptr<Node> n;
  if (j.contains("prefab")) {
    // The entry's own components and children are added to the nested prefab's: two children there
    // and one here make three. Only nesting raises the depth, which ends a prefab that contains
    // itself.
    n = Expand(*Prefab::Load(j["prefab"].get<std::string>()), depth + 1);
  } else {
    n = std::make_unique<Node>();
    n->name = j.value("name", std::string("GameObject"));
  }
  if (j.contains("name")) n->name = j["name"].get<std::string>();
  if (j.contains("components"))
    for (const auto& c : j["components"]) n->components.push_back(&c);
  if (j.contains("children"))
    for (const auto& c : j["children"]) n->children.push_back(Expand(c, depth));
  return n;
}

// Depth first, without testing `n` itself: a match inside the first child wins over a direct
// second child of that name.
const Node* FindDeep(const Node& n, const std::string& name) {
  for (const auto& c : n.children) {
    if (c->name == name) return c.get();
    if (const Node* d = FindDeep(*c, name)) return d;
  }
  return nullptr;
}

// One of the listed types is enough.
bool Carries(const Node& n, const std::vector<std::string>& types) {
  if (types.empty()) return true;
  for (const Json* c : n.components)
    for (const auto& t : types)
      if (c->value("type", std::string()) == t) return true;
  return false;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : " or ") + x;
  return s;
}

void Walk(const Node& n, const std::string& path, std::vector<MissingPart>& out) {
  for (const Json* c : n.components) {
    std::string type = c->value("type", std::string());
    auto it = Declared().find(type);
    if (it == Declared().end()) continue;
    for (const RequiredPart& part : it->second) {
      // A field naming the part is resolved (and refused when wrong) when the prefab loads.
      if (c->contains(part.name) && !(*c)[part.name].is_null()) continue;
      // Only the first match is examined; a later child of the same name is not tried.
      const Node* p = FindDeep(n, part.name);
      if (!p)
        out.push_back({path, type, part.name, "no child named '" + part.name + "' and no field naming the part"});
      else if (!Carries(*p, part.types))
        out.push_back({path, type, part.name, "'" + part.name + "' has no " + Join(part.types)});
    }
  }
  for (const auto& c : n.children) Walk(*c, path + "/" + c->name, out);
}

}  // namespace

void PrefabParts::Require(const std::string& componentType, std::vector<RequiredPart> parts) {
  Declared()[componentType] = std::move(parts);
}

std::vector<MissingPart> PrefabParts::Check(const std::string& path) {
  std::vector<MissingPart> out;
  try {
    std::unique_ptr<Node> root = Expand(*Prefab::Load(path), 0);
    Walk(*root, root->name, out);
  } catch (const std::exception& e) {
    // A failed load or expansion becomes an entry with only `why` filled, so one bad prefab does
    // not stop a run over many.
    out.push_back({"", "", "", e.what()});
  }
  return out;
}

}  // namespace engine
