#pragma once
// Prefabs: object trees described in data, with components by type name and their fields.
//
//   { "name": "Bat", "tag": "Enemy", "active": true,
//     "position": [0,0,0], "rotation": [0,90,0], "scale": 1.5,
//     "components": [ { "type": "MonsterBat", "speed": 2.5, "bulletPoint": "Body/Mouth" } ],
//     "children": [ { "name": "Body", ... }, { "prefab": "Effects/Hit", "name": "Hit" } ] }
//
// Object fields name other objects of the same prefab by path from its root ("Body/Mouth"),
// resolved after the whole tree exists and before any Awake.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"
#include "engine/scene/GameObject.h"

namespace engine {

class PrefabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fields of one component in a prefab, with typed reads and defaults: a face over the
// field codec where a missing or null member gives the default and a bad one is a PrefabError
// naming the prefab, the object, the component and the member.
class Fields {
 public:
  Fields(const Json& json, GameObject* root, std::string where);

  bool Has(const std::string& key) const { return json_.contains(key); }
  float Float(const std::string& key, float def = 0.f) const;
  int Int(const std::string& key, int def = 0) const;
  bool Bool(const std::string& key, bool def = false) const;
  std::string String(const std::string& key, const std::string& def = "") const;
  glm::vec2 Vec2(const std::string& key, glm::vec2 def = glm::vec2(0.f)) const;
  glm::vec3 Vec3(const std::string& key, glm::vec3 def = glm::vec3(0.f)) const;
  glm::vec4 Color(const std::string& key, glm::vec4 def = glm::vec4(1.f)) const;  // [r,g,b,a] or "#rrggbb[aa]"
  std::vector<glm::vec4> Colors(const std::string& key) const;  // a list of colours as Color reads them
  std::vector<float> Floats(const std::string& key) const;
  std::vector<int> Ints(const std::string& key) const;
  std::vector<std::string> Strings(const std::string& key) const;
  // A list of [x, y, z] points, every coordinate a number.
  std::vector<glm::vec3> Points(const std::string& key) const;
  // An object of texts (numbers and flags read as their text), in the order written.
  StringMap Texts(const std::string& key) const;
  // An enumeration written by member name or number; def when missing.
  template <class E>
  E Enum(const std::string& key, E def, std::optional<E> (*byName)(const std::string&),
         std::optional<E> (*byNumber)(long long)) const {
    reader_.Enum(key, def, byName, byNumber);
    return def;
  }
  // Any value the field codec reads (records with declared fields, named entries, pairs...)
  // into `out`; false, and `out` kept, when the member is missing.
  template <class T>
  bool Read(const std::string& key, T& out) const {
    return reader_(key, out);
  }
  // Members that take one of two forms (a preset name or numbers, a flag or an object path).
  bool IsText(const std::string& key) const;
  bool IsFlag(const std::string& key) const;
  // The member as a record of its own (an object; missing or null reads as an empty one), its
  // problems named under this member ("...LineRenderer.lightning.segments").
  Fields Nested(const std::string& key) const;
  // Object at the path the field holds; null when the field is absent or empty. A path that
  // names nothing is a PrefabError.
  GameObject* Object(const std::string& key) const;
  std::vector<GameObject*> Objects(const std::string& key) const;
  template <class T>
  T* Component(const std::string& key) const {
    GameObject* go = Object(key);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    if (!c) Fail(key, "object '" + go->name() + "' has no component of the expected type");
    return c;
  }
  GameObject* root() const { return root_; }
  [[noreturn]] void Fail(const std::string& key, const std::string& why) const;

 private:
  glm::vec4 ColorValue(const Json& j, const std::string& path) const;

  const Json& json_;
  GameObject* root_;
  std::string where_;
  mutable FieldReader reader_;
};

class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;
  static void Register(const std::string& type, Factory f);
  template <class T>
  static void Register(const std::string& type) {
    Register(type, [](GameObject& g) -> Component* { return g.AddComponent<T>(); });
  }
  static bool Has(const std::string& type);
  static Component* Add(GameObject& go, const std::string& type);
};

class Prefab {
 public:
  // The parsed prefab at a resource path (cached); PrefabError when missing or malformed.
  static std::shared_ptr<const Json> Load(const std::string& path);
  static bool Exists(const std::string& path);
  // Creates the tree, reads component fields, then wakes it. Throws PrefabError on bad data
  // (nothing is left behind in the world).
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  static GameObject* Instantiate(const std::string& path, glm::vec3 position, glm::quat rotation,
                                 Transform* parent = nullptr);
  static GameObject* InstantiateJson(const Json& json, Transform* parent = nullptr, const std::string& where = "",
                                     const glm::vec3* position = nullptr, const glm::quat* rotation = nullptr);
  static void ClearCache();
};

}  // namespace engine
