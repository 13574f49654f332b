// Render components as data: primitives closed and wound outwards, camera projections that
// invert, materials from designer JSON (and refusals of bad ones), per-renderer colours.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Register.h"
#include "engine/render/Sky.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace engine::render;

namespace {

// Signed volume of a closed triangle mesh: positive when every face winds outwards.
float SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

TEST(Primitives, ClosedShapesWindOutwardsAndFillTheUnitBox) {
  const float pi = 3.14159265f;
  struct Case {
    PrimitiveType t;
    float volume, tolerance;
  } cases[] = {
      {PrimitiveType::Box, 1.f, 1e-4f},
      {PrimitiveType::Sphere, pi / 6, 0.06f},    // low-poly: a little under the true ball
      {PrimitiveType::Cylinder, pi / 4, 0.04f},
      {PrimitiveType::Cone, pi / 12, 0.02f},
      {PrimitiveType::Capsule, pi / 6, 0.06f},   // aspect 1: a ball
  };
  for (const Case& c : cases) {
    MeshData m = BuildPrimitive(c.t);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint16_t i : m.indices) ASSERT_LT(i, m.positions.size());
    EXPECT_NEAR(SignedVolume(m), c.volume, c.tolerance) << PrimitiveName(c.t);
    for (auto& p : m.positions) {
      EXPECT_LE(std::abs(p.x), 0.5001f);
      EXPECT_LE(std::abs(p.y), 0.5001f);
      EXPECT_LE(std::abs(p.z), 0.5001f);
    }
  }
  // A tall capsule keeps round ends: its volume is that of a 1:3 capsule squeezed into height 1.
  MeshData tall = BuildPrimitive(PrimitiveType::Capsule, 3.f);
  float r = 0.5f, cyl = 2.f;
  float expect = (pi * r * r * cyl + 4.f / 3.f * pi * r * r * r) / 3.f;
  EXPECT_NEAR(SignedVolume(tall), expect, 0.06f);
  // Flat shapes face up (+Y), the quad faces -Z.
  for (PrimitiveType t : {PrimitiveType::Plane, PrimitiveType::Disc, PrimitiveType::Ring, PrimitiveType::Quad}) {
    MeshData m = BuildPrimitive(t);
    ASSERT_FALSE(m.indices.empty());
    glm::vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]], c = m.positions[m.indices[2]];
    glm::vec3 n = glm::cross(b - a, c - a);
    if (t == PrimitiveType::Quad)
      EXPECT_LT(n.z, 0.f);
    else
      EXPECT_GT(n.y, 0.f) << PrimitiveName(t);
  }
}

// Faceted light reads a face's normal from its last vertex: every face needs a last vertex of
// its own with its outward normal, and the shape must not change (same faces, same winding).
TEST(Primitives, FacetedMeshesGiveEachFaceItsOwnLastVertexAndOutwardNormal) {
  struct Case {
    PrimitiveType t;
    float aspect;
  } cases[] = {{PrimitiveType::Box, 1.f},      {PrimitiveType::Sphere, 1.f}, {PrimitiveType::Capsule, 1.f},
               {PrimitiveType::Capsule, 3.5f}, {PrimitiveType::Cylinder, 1.f}, {PrimitiveType::Cone, 1.f},
               {PrimitiveType::Plane, 1.f},    {PrimitiveType::Disc, 1.f},   {PrimitiveType::Ring, 1.f},
               {PrimitiveType::Quad, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PrimitiveName(c.t));
    const MeshData plain = BuildPrimitive(c.t, c.aspect);
    MeshData m = plain;
    MakeFaceted(m);
    ASSERT_EQ(m.indices.size(), plain.indices.size());
    ASSERT_EQ(m.normals.size(), m.positions.size());
    EXPECT_NEAR(SignedVolume(m), SignedVolume(plain), 1e-5f);
    std::vector<int> closing(m.positions.size(), 0);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.positions.size());
      ++closing[m.indices[i + 2]];
      // The same corners in the same cyclic order as the plain face.
      glm::vec3 was[3], now[3];
      for (int k = 0; k < 3; ++k) was[k] = plain.positions[plain.indices[i + k]], now[k] = m.positions[m.indices[i + k]];
      int shift = now[0] == was[0] ? 0 : now[0] == was[1] ? 1 : 2;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(now[k], was[(k + shift) % 3]) << "face " << i / 3;
      glm::vec3 n = m.normals[m.indices[i + 2]];
      glm::vec3 face = glm::cross(now[1] - now[0], now[2] - now[0]);
      EXPECT_NEAR(glm::length(n), 1.f, 1e-5f) << "face " << i / 3;
      EXPECT_NEAR(glm::dot(n, glm::normalize(face)), 1.f, 1e-5f) << "face " << i / 3;
    }
    for (size_t v = 0; v < closing.size(); ++v) EXPECT_LE(closing[v], 1) << "vertex " << v << " closes two faces";
  }
}

// Round shapes at every level of detail: closed and wound outwards, their corners on the true
// surface (so the outline only cuts in, never bulges), each level coarser than the one before.
TEST(Primitives, RoundShapesStayClosedAndInscribedAtEveryLevelOfDetail) {
  struct Case {
    PrimitiveType t;
    float aspect;
  } cases[] = {{PrimitiveType::Sphere, 1.f}, {PrimitiveType::Capsule, 1.f}, {PrimitiveType::Capsule, 3.f},
               {PrimitiveType::Cylinder, 1.f}, {PrimitiveType::Cone, 1.f}};
  for (const Case& c : cases) {
    size_t finer = SIZE_MAX;
    for (int level = 0; level < kRoundLevels; ++level) {
      SCOPED_TRACE(std::string(PrimitiveName(c.t)) + " aspect " + std::to_string(c.aspect) + " level " +
                   std::to_string(level));
      MeshData m = BuildPrimitive(c.t, c.aspect, level);
      ASSERT_EQ(m.indices.size() % 3, 0u);
      EXPECT_LT(m.indices.size(), finer);
      finer = m.indices.size();
      EXPECT_GT(SignedVolume(m), 0.f);
      // Every edge (by its corners' places: a cap has vertices of its own) is run once each way
      // by two faces: closed, no cracks.
      auto key = [](glm::vec3 p) {
        return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
      };
      std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
      for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
          ++edges[{key(m.positions[m.indices[i + k]]), key(m.positions[m.indices[i + (k + 1) % 3]])}];
      for (auto& [e, n] : edges) {
        EXPECT_EQ(n, 1);
        EXPECT_EQ(edges.count({e.second, e.first}), 1u) << "open edge";
      }
      const float h = std::max(c.aspect, 1.f);
      for (glm::vec3 p : m.positions) {
        const float across = std::hypot(p.x, p.z);
        if (c.t == PrimitiveType::Sphere) {
          EXPECT_NEAR(glm::length(p), 0.5f, 1e-4f);
        } else if (c.t == PrimitiveType::Capsule) {
          // The ends are balls of radius 0.5 around the middle's ends, squeezed back by 1/h.
          const float y = p.y * h, mid = (h - 1.f) * 0.5f;
          const float off = std::max(std::abs(y) - mid, 0.f);
          EXPECT_NEAR(std::hypot(across, off), 0.5f, 1e-4f) << p.x << " " << p.y << " " << p.z;
        } else if (across > 1e-6f) {
          const float expected = c.t == PrimitiveType::Cone ? 0.5f * (0.5f - p.y) : 0.5f;
          if (std::abs(p.y) < 0.4999f || c.t == PrimitiveType::Cone) EXPECT_NEAR(across, expected, 1e-4f);
          else EXPECT_TRUE(std::abs(across - 0.5f) < 1e-4f) << "a cap's rim";
        }
      }
    }
  }
}

// The level a round shape gets for its size on screen: its outline at most kRoundOutlinePx
// inside the finest one's, and the coarsest level that is. Gaps are read off the meshes (segments of
// the cylinder's rim): an n-gon in a circle of radius r leaves it by r (1 - cos(pi / n)).
TEST(Primitives, LevelOfDetailKeepsTheOutlineWithinItsTolerance) {
  auto gap = [](int level) {
    MeshData m = BuildPrimitive(PrimitiveType::Cylinder, 1.f, level);
    std::set<std::pair<long, long>> rim;  // the side and the cap have vertices of their own there
    for (glm::vec3 p : m.positions)
      if (p.y > 0.49f && std::hypot(p.x, p.z) > 0.49f) rim.insert({std::lround(p.x * 1e4f), std::lround(p.z * 1e4f)});
    EXPECT_GE(rim.size(), 5u);
    return 1.f - std::cos(3.14159265f / static_cast<float>(rim.size()));
  };
  std::vector<float> gaps;
  for (int level = 0; level < kRoundLevels; ++level) gaps.push_back(gap(level));
  int last = kRoundLevels - 1;
  int seen = 0;
  for (float r = 0.25f; r < 400.f; r *= 1.05f) {
    const int level = RoundLevelFor(r);
    ASSERT_GE(level, 0);
    ASSERT_LT(level, kRoundLevels);
    EXPECT_LE(r * (gaps[level] - gaps[0]), kRoundOutlinePx + 1e-4f) << r;
    if (level + 1 < kRoundLevels) EXPECT_GT(r * (gaps[level + 1] - gaps[0]), kRoundOutlinePx) << r;
    EXPECT_LE(level, last) << "a larger shape got a coarser level at " << r;
    last = level;
    seen |= 1 << level;
  }
  EXPECT_EQ(seen, (1 << kRoundLevels) - 1) << "every level is used at some size";
  EXPECT_EQ(RoundLevelFor(400.f), 0);
  for (float bad : {0.f, -3.f, std::nanf(""), INFINITY}) EXPECT_EQ(RoundLevelFor(bad), 0) << bad;
}

class SceneData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Resources::SetRoots({std::string(TS_SOURCE_DIR) + "/tests/render/data"});
    RegisterComponents();
  }
  void SetUp() override {
    Engine::Instance().Reset();
    Input::SetScreenSize(540, 960);
  }
  void TearDown() override { Engine::Instance().Reset(); }
};

TEST_F(SceneData, CameraScreenPointsAndRaysInvert) {
  for (bool ortho : {true, false}) {
    GameObject* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->nearClipPlane = ortho ? -50.f : 0.3f;
    go->transform()->SetPosition({1, 6, -8});
    go->transform()->LookAt({0, 0, 0});
    ASSERT_EQ(Camera::main(), cam);
    // What the camera looks at is the centre of the screen.
    glm::vec3 c = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(c.x, 270.f, 0.5f);
    EXPECT_NEAR(c.y, 480.f, 0.5f);
    EXPECT_NEAR(c.z, std::sqrt(1.f + 36.f + 64.f), 1e-3f);
    // Right of the world (+X, seen from -Z) is right on the screen, up is up.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, c.x);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, c.y);
    for (glm::vec3 p : {glm::vec3(2, 0, 3), glm::vec3(-3, 1, -1), glm::vec3(0.5f, 2, 4)}) {
      glm::vec3 s = cam->WorldToScreenPoint(p);
      glm::vec3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f) << ortho;
      // The ray through the point's pixel passes through the point.
      Ray ray = cam->ScreenPointToRay({s.x, s.y});
      glm::vec3 toP = p - ray.origin;
      EXPECT_NEAR(glm::length(glm::cross(toP, ray.direction)), 0.f, 1e-3f) << ortho;
    }
    GameObject::Destroy(go);
    Engine::Instance().Tick(0.f);
  }
}

// Meshes wholly outside the view are left out of the frame: a ball is dropped only when it
// misses the view volume, never when it straddles an edge.
TEST_F(SceneData, FrustumDropsOnlyBallsWhollyOutsideTheView) {
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    GameObject* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->nearClipPlane = ortho ? -50.f : 0.3f;
    go->transform()->SetPosition({0, 0, -10});  // looking along +Z at the origin
    const float halfH = ortho ? cam->orthographicSize : 10.f * std::tan(glm::radians(cam->fieldOfView * 0.5f));
    const float halfW = halfH * cam->aspect();
    const Frustum f(cam->ViewProjection());
    struct Case {
      glm::vec3 centre;
      float radius;
      bool outside;
    } cases[] = {
        {{0, 0, 0}, 0.5f, false},
        {{halfW + 1.f, 0, 0}, 0.5f, true},      // beyond the right edge
        {{halfW + 0.3f, 0, 0}, 0.5f, false},    // straddling it
        {{-halfW - 1.f, 0, 0}, 0.5f, true},
        {{0, halfH + 0.3f, 0}, 0.5f, false},
        {{0, -halfH - 1.f, 0}, 0.5f, true},
        {{0, 0, 10 + cam->farClipPlane + 1.f}, 0.5f, true},  // past the far plane
        {{halfW + 1.f, 0, 0}, 3.f, false},      // a big ball reaching in
        // Behind the eye: outside the perspective view; inside the orthographic one, whose
        // near plane lies behind the camera.
        {{0, 0, -30}, 1.f, !ortho},
    };
    for (const Case& c : cases)
      EXPECT_EQ(f.Outside(c.centre, c.radius), c.outside)
          << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r " << c.radius;
    GameObject::Destroy(go);
    Engine::Instance().Tick(0.f);
  }
}

TEST_F(SceneData, MainCameraIsTheEnabledOneOfLowestDepth) {
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* b = GameObject::Create("B")->AddComponent<Camera>();
  a->depth = 2;
  b->depth = 1;
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
}

TEST_F(SceneData, MaterialsFromJsonAndTheirRefusals) {
  auto sky = Material::Load("Sky/Sky1");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->name, "Sky1");
  SkyColors s = SkyColorsOf(*sky);
  EXPECT_NEAR(s.top.r, 0x2f / 255.f, 1e-3f);
  EXPECT_NEAR(s.bottom.g, 0xe7 / 255.f, 1e-3f);
  EXPECT_EQ(Material::Load("Sky/NoSuchSky"), nullptr);

  struct Bad {
    const char* json;
  } bad[] = {{R"({"_Color": "#12345"})"}, {R"({"_Color": "123456"})"}, {R"({"_Color": "#12345g"})"},
             {R"({"_Color": [1, 0]})"},   {R"({"_Color": [1, "a", 0]})"}, {R"([1, 2])"}};
  for (auto& b : bad) EXPECT_THROW(Material::FromJson(Json::parse(b.json), "x"), std::runtime_error) << b.json;
  auto m = Material::FromJson(Json::parse(R"({"_Color": "#ff000080", "_Glow": 0.5, "unlit": true})"), "Zone");
  EXPECT_EQ(m->name, "Zone");
  EXPECT_NEAR(m->color().a, 128 / 255.f, 1e-3f);
  EXPECT_TRUE(m->IsTransparent());
  EXPECT_TRUE(m->unlit);
  EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.5f);
}

TEST_F(SceneData, OwnMaterialCopiesLeaveTheSharedOneAlone) {
  auto shared = std::make_shared<Material>("Skin", Color{0.2f, 0.4f, 0.6f, 1.f});
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  a->SetColor({1, 0, 0, 0.5f});  // a telegraph fading: only this one
  EXPECT_EQ(a->GetColor(), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(b->GetColor(), Color(0.2f, 0.4f, 0.6f, 1.f));
  EXPECT_EQ(shared->color(), Color(0.2f, 0.4f, 0.6f, 1.f));
  EXPECT_NE(a->sharedMaterial(), shared);
  // A new shared material (the shop's skin) replaces the copy.
  a->SetSharedMaterial(shared);
  EXPECT_EQ(a->GetColor(), shared->color());
}

TEST_F(SceneData, PrefabFieldsAreCheckedWithTheirName) {
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {R"({"name":"X","components":[{"type":"MeshRenderer","mesh":"Pyramid"}]})", "Pyramid"},
      {R"({"name":"X","components":[{"type":"MeshRenderer","material":"Materials/None"}]})", "Materials/None"},
      {R"({"name":"X","components":[{"type":"Camera","orthographicSize":0}]})", "orthographicSize"},
      {R"({"name":"X","components":[{"type":"WorldText","face":"Comic"}]})", "Comic"},
      {R"({"name":"X","components":[{"type":"WorldQuad","fill":"Spiral"}]})", "Spiral"},
      {R"({"name":"X","components":[{"type":"LineRenderer","points":[[0,0]]}]})", "points"},
  };
  for (auto& c : cases) {
    try {
      Prefab::InstantiateJson(Json::parse(c.json));
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const PrefabError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  GameObject* ok = Prefab::InstantiateJson(Json::parse(
      R"({"name":"Box","components":[{"type":"MeshRenderer","mesh":"Cube","size":[1,2,3],"color":"#00ff00"}]})"));
  auto* r = ok->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh, PrimitiveType::Box);
  EXPECT_EQ(r->size, glm::vec3(1, 2, 3));
  EXPECT_EQ(r->GetColor(), Color(0, 1, 0, 1));
}

TEST_F(SceneData, HitFlashFadesOutOverItsDurationOnEveryPart) {
  GameObject* unit = Prefab::InstantiateJson(Json::parse(R"({"name":"Unit",
      "components":[{"type":"HitFlash","duration":0.2,"strength":0.8}],
      "children":[{"name":"Body","components":[{"type":"MeshRenderer"}]},
                  {"name":"Arm","children":[{"name":"Hand","components":[{"type":"MeshRenderer"}]}]}]})"));
  auto* flash = unit->GetComponent<HitFlash>();
  auto parts = unit->GetComponentsInChildren<MeshRenderer>();
  ASSERT_EQ(parts.size(), 2u);
  flash->Play();
  for (auto* p : parts) EXPECT_FLOAT_EQ(p->flash, 0.8f);
  Engine::Instance().Tick(0.1f);
  for (auto* p : parts) EXPECT_NEAR(p->flash, 0.4f, 0.02f);
  Engine::Instance().Tick(0.15f);
  for (auto* p : parts) EXPECT_FLOAT_EQ(p->flash, 0.f);
  // A part destroyed between two hits is simply skipped.
  flash->Play();
  GameObject::Destroy(parts[1]->gameObject());
  Engine::Instance().Tick(0.05f);
  Engine::Instance().Tick(0.3f);
  EXPECT_FLOAT_EQ(parts[0]->flash, 0.f);
}

TEST_F(SceneData, ParticleBurstRunsOnScaledTimeAndEnds) {
  GameObject* go = Prefab::InstantiateJson(Json::parse(
      R"({"name":"Sparks","position":[0,1,0],"components":[{"type":"ParticleBurst","count":10,"lifetime":0.3,"gravity":0}]})"));
  auto* b = go->GetComponent<ParticleBurst>();
  EXPECT_TRUE(b->isPlaying());
  ASSERT_EQ(b->particles().size(), 10u);
  float saved = Time::timeScale;
  Time::timeScale = 0.f;  // a paused battle freezes its sparks
  Engine::Instance().Tick(0.1f);
  for (auto& p : b->particles()) EXPECT_EQ(p.pos, glm::vec3(0, 1, 0));
  Time::timeScale = saved;
  Engine::Instance().Tick(0.1f);
  for (auto& p : b->particles()) EXPECT_GT(glm::distance(p.pos, glm::vec3(0, 1, 0)), 0.1f);
  for (int i = 0; i < 5; ++i) Engine::Instance().Tick(0.1f);
  EXPECT_FALSE(b->isPlaying());
}

}  // namespace
