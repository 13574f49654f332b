// The scene's digests read every object's world position; they must read exactly what the
// object's transform says, bit for bit, or recorded battles stop replaying.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/replay/Session.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

std::string Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  char s[9];
  std::snprintf(s, sizeof s, "%08x", u);
  return s;
}

// Parents rotated, scaled and nested three deep, with several children each and more parents
// than a walk keeps at once; the digest's position columns against Transform::position().
TEST(SceneDigest, ReadsTheWorldPositionsTheTransformsGive) {
  auto& eng = engine::Engine::Instance();
  eng.Reset();
  std::vector<engine::GameObject*> all;
  for (int i = 0; i < 90; ++i) {
    auto* root = engine::GameObject::Create("root");
    root->transform()->localPosition = {0.37f * static_cast<float>(i), -1.1f, 2.9f};
    root->transform()->SetLocalEulerAngles({13.f * static_cast<float>(i), 7.f, -31.f});
    root->transform()->localScale = {1.3f, 0.7f, 1.9f};
    all.push_back(root);
    engine::Transform* parent = root->transform();
    for (int depth = 1; depth < 3; ++depth) {
      engine::GameObject* next = nullptr;
      for (int k = 0; k < 3; ++k) {
        auto* c = engine::GameObject::Create("child");
        c->transform()->SetParent(parent, false);
        c->transform()->localPosition = {0.11f * static_cast<float>(k + depth), 0.53f, -0.29f * static_cast<float>(i)};
        c->transform()->SetLocalEulerAngles({-5.f * static_cast<float>(k), 41.f, 3.f * static_cast<float>(depth)});
        c->transform()->localScale = glm::vec3(0.9f + 0.1f * static_cast<float>(k));
        all.push_back(c);
        if (!next) next = c;
      }
      parent = next->transform();
    }
  }
  std::string lines;
  engine::replay::SceneBits(&lines);
  std::istringstream in(lines);
  std::string name, active, x, y, z, rest;
  size_t row = 0;
  for (; in >> name >> active >> x >> y >> z && std::getline(in, rest); ++row) {
    ASSERT_LT(row, all.size());
    const glm::vec3 p = all[row]->transform()->position();
    EXPECT_EQ(x + y + z, Bits(p.x) + Bits(p.y) + Bits(p.z)) << "object " << row;
  }
  EXPECT_EQ(row, all.size());
  eng.Reset();
}

}  // namespace
