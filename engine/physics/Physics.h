#pragma once
// Scene queries against every enabled collider: ray casts and overlap tests.
//   RaycastHit hit;
//   if (Physics::Raycast(pos, dir, 2.f, hit) && hit.tag == "Map") ...
// Layer masks select objects by GameObject::layer (bit n = layer n).
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;
  std::string tag;  // tag of the hit collider's object
  GameObject* gameObject() const;
  Transform* transform() const;
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
 public:
  static constexpr int AllLayers = ~0;

  // Closest collider along the ray within maxDistance; `direction` need not be normalised.
  // A ray starting inside a volume does not hit that volume. Triggers are hit unless told.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching the sphere.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  // Re-reads every collider pose from its transform (queries and steps do this themselves).
  static void SyncTransforms();
  static int ColliderCount();
};

}  // namespace engine
