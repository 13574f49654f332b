/*
 * Generates the primitive meshes and chooses how finely the round ones are divided. BuildPrimitive
 * picks a generator by type, and these append positions and 16-bit indices to one MeshData, wound
 * counter-clockwise seen from the side that shows. RoundLevelFor turns a size on screen into the
 * level to ask for. MakeFaceted is a later step on a finished mesh: it fills in one normal per
 * triangle, held by the triangle's last vertex.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265f;

// Per level: segments around round shapes (low-poly, still round), latitude bands of the
// sphere, and steps of a quarter circle at each end of the capsule.
struct RoundDetail {
  int segments, sphereBands, capsuleSteps;
};
// Level 0 is the finest. Segments must fall from level to level, as RoundLevelFor stops at the
// first one that is too coarse.
constexpr RoundDetail kDetail[kRoundLevels] = {{14, 8, 4}, {10, 6, 3}, {8, 4, 2}, {6, 4, 2}};

// Indices are 16-bit, so a mesh may hold at most 65536 vertices. The finest sphere has 7 rings of
// 14 and two poles, 100 in all.
uint16_t Add(MeshData& m, glm::vec3 p) {
  m.positions.push_back(p);
  return static_cast<uint16_t>(m.positions.size() - 1);
}
void Tri(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

void Box(MeshData& m) {
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto& f : n) {
    // u must not be parallel to the normal or the cross product below is zero: Y serves the four
    // sides, X the top and bottom.
    glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(f, u);
    glm::vec3 c = f * 0.5f;
    uint16_t a = Add(m, c - u * 0.5f - v * 0.5f), b = Add(m, c + u * 0.5f - v * 0.5f), cc = Add(m, c + u * 0.5f + v * 0.5f),
             d = Add(m, c - u * 0.5f + v * 0.5f);
    // Wind so the face is counter-clockwise seen from outside.
    if (glm::dot(glm::cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]), f) > 0) {
      Tri(m, a, b, cc), Tri(m, a, cc, d);
    } else {
      Tri(m, a, cc, b), Tri(m, a, d, cc);
    }
  }
}

// Rings of a surface of revolution about Y: (radius, y) per ring, poles where radius is 0.
void Lathe(MeshData& m, const std::vector<std::pair<float, float>>& profile, int seg) {
  std::vector<uint16_t> start;
  for (auto [r, y] : profile) {
    start.push_back(static_cast<uint16_t>(m.positions.size()));
    // A pole is a single vertex that all segments share.
    int n = r <= 0.f ? 1 : seg;
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * i / seg;
      m.positions.push_back({r * std::cos(a), y, -r * std::sin(a)});
    }
  }
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    bool pa = profile[k].first <= 0.f, pb = profile[k + 1].first <= 0.f;
    // The corner order below faces outwards on a climbing profile; otherwise tri swaps two
    // corners.
    bool up = profile[k + 1].second > profile[k].second;  // profile runs bottom to top
    for (int i = 0; i < seg; ++i) {
      // The last segment joins back to the ring's first vertex, so there is no doubled seam: with
      // 6 segments, 5 connects to 0.
      int j = (i + 1) % seg;
      uint16_t a0 = start[k] + (pa ? 0 : i), a1 = start[k] + (pa ? 0 : j);
      uint16_t b0 = start[k + 1] + (pb ? 0 : i), b1 = start[k + 1] + (pb ? 0 : j);
      auto tri = [&](uint16_t x, uint16_t y, uint16_t z) { up ? Tri(m, x, y, z) : Tri(m, x, z, y); };
      // A band between two rings takes two triangles per segment. Next to a pole one of them would
      // have two equal corners, so only the other is added.
      if (!pa) tri(a0, a1, b1);
      if (!pb && !pa) tri(a0, b1, b0);
      if (pa && !pb) tri(a0, b1, b0);
    }
  }
}

// A flat cap at height y facing up (+1) or down (-1).
void Cap(MeshData& m, float r, float y, int seg, float facing) {
  // The rim gets vertices of its own, shared with no side wall at the same height.
  uint16_t c = Add(m, {0, y, 0});
  uint16_t first = static_cast<uint16_t>(m.positions.size());
  for (int i = 0; i < seg; ++i) {
    float a = 2 * kPi * i / seg;
    Add(m, {r * std::cos(a), y, -r * std::sin(a)});
  }
  for (int i = 0; i < seg; ++i) {
    uint16_t a = first + i, b = first + (i + 1) % seg;
    facing > 0 ? Tri(m, c, a, b) : Tri(m, c, b, a);
  }
}

void Sphere(MeshData& m, const RoundDetail& d) {
  std::vector<std::pair<float, float>> p;
  const int rings = d.sphereBands;
  for (int k = 0; k <= rings; ++k) {
    float t = -kPi / 2 + kPi * k / rings;
    // The end radii are set to exactly 0, as the cosine of a rounded half pi may come out slightly
    // above it and Lathe would then build a tiny ring instead of a pole.
    p.push_back({k == 0 || k == rings ? 0.f : 0.5f * std::cos(t), 0.5f * std::sin(t)});
  }
  Lathe(m, p, d.segments);
}

void Capsule(MeshData& m, float aspect, const RoundDetail& d) {
  // Radius 0.5 in a box of height `aspect` (>= 1), squeezed back to height 1 by the caller's
  // scale: so the renderer's size.y stretches the middle, not the ends.
  float h = std::max(aspect, 1.f);
  // Half the length of the straight middle. Aspect 3 gives 1: the ends span -1.5..-1 and 1..1.5,
  // and the division by h = 3 at the end brings the whole to -0.5..0.5.
  float half = (h - 1.f) * 0.5f;
  std::vector<std::pair<float, float>> p;
  const int q = d.capsuleSteps;
  for (int k = 0; k <= q; ++k) {
    float t = -kPi / 2 + (kPi / 2) * k / q;
    p.push_back({k == 0 ? 0.f : 0.5f * std::cos(t), -half + 0.5f * std::sin(t)});
  }
  // With no middle the two equators are one ring (a second would add a band of empty faces).
  for (int k = half > 0.f ? 0 : 1; k <= q; ++k) {
    float t = (kPi / 2) * k / q;
    p.push_back({k == q ? 0.f : 0.5f * std::cos(t), half + 0.5f * std::sin(t)});
  }
  Lathe(m, p, d.segments);
  for (auto& v : m.positions) v.y /= h;
}

// A flat shape at y = 0 that faces up, with outer radius 0.5; an inner radius of 0 or less gives a
// full disc.
void Flat(MeshData& m, float inner, int seg) {
  if (inner <= 0.f) {
    Cap(m, 0.5f, 0.f, seg, 1.f);
    return;
  }
  uint16_t first = static_cast<uint16_t>(m.positions.size());
  for (int i = 0; i < seg; ++i) {
    float a = 2 * kPi * i / seg;
    Add(m, {0.5f * std::cos(a), 0, -0.5f * std::sin(a)});
    Add(m, {inner * std::cos(a), 0, -inner * std::sin(a)});
  }
  for (int i = 0; i < seg; ++i) {
    // Outer and inner vertices alternate, so outer i is at first + 2 * i with its inner partner
    // right after it. The modulo closes the ring: with 40 segments, 39 joins to 0.
    uint16_t o0 = first + 2 * i, i0 = o0 + 1, o1 = first + 2 * ((i + 1) % seg), i1 = o1 + 1;
    Tri(m, i0, o0, o1), Tri(m, i0, o1, i1);
  }
}

}  // namespace

int RoundSegments(int level) { return kDetail[std::clamp(level, 0, kRoundLevels - 1)].segments; }

// Returns the coarsest level whose outline strays from that of level 0 by no more than
// kRoundOutlinePx at this radius in pixels.
int RoundLevelFor(float radiusPx) {
  if (!(radiusPx > 0.f)) return 0;  // also NaN: behind the eye, or no size to go by
  // How far the middle of a straight edge lies inside the true circle, as a share of the radius:
  // about 0.025 for 14 segments and 0.134 for 6, so at 10 pixels the coarsest level is 1.09 pixels
  // off the finest.
  auto gap = [](int level) { return 1.f - std::cos(kPi / static_cast<float>(kDetail[level].segments)); };
  int level = 0;
  while (level + 1 < kRoundLevels && radiusPx * (gap(level + 1) - gap(0)) <= kRoundOutlinePx) ++level;
  return level;
}

// Only the capsule uses aspect, and disc and ring have fixed segment counts whatever the level.
// Count yields an empty mesh.
MeshData BuildPrimitive(PrimitiveType type, float aspect, int level) {
  MeshData m;
  const RoundDetail& d = kDetail[std::clamp(level, 0, kRoundLevels - 1)];
  const int seg = d.segments;
  switch (type) {
    case PrimitiveType::Box: Box(m); break;
    case PrimitiveType::Sphere: Sphere(m, d); break;
    case PrimitiveType::Capsule: Capsule(m, aspect, d); break;
    case PrimitiveType::Cylinder:
      Lathe(m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, seg);
      Cap(m, 0.5f, 0.5f, seg, 1.f);
      Cap(m, 0.5f, -0.5f, seg, -1.f);
      break;
    case PrimitiveType::Cone:
      // The zero radius on top makes the tip a pole, so only the base needs a cap.
      Lathe(m, {{0.5f, -0.5f}, {0.f, 0.5f}}, seg);
      Cap(m, 0.5f, -0.5f, seg, -1.f);
      break;
    case PrimitiveType::Plane: {
      uint16_t a = Add(m, {-0.5f, 0, -0.5f}), b = Add(m, {0.5f, 0, -0.5f}), c = Add(m, {0.5f, 0, 0.5f}),
               d = Add(m, {-0.5f, 0, 0.5f});
      Tri(m, a, c, b), Tri(m, a, d, c);
      break;
    }
    case PrimitiveType::Disc: Flat(m, 0.f, 32); break;
    case PrimitiveType::Ring: Flat(m, 0.4f, 40); break;
    case PrimitiveType::Quad: {
      uint16_t a = Add(m, {-0.5f, -0.5f, 0}), b = Add(m, {0.5f, -0.5f, 0}), c = Add(m, {0.5f, 0.5f, 0}),
               d = Add(m, {-0.5f, 0.5f, 0});
      Tri(m, a, c, b), Tri(m, a, d, c);  // faces -Z
      break;
    }
    case PrimitiveType::Count: break;
  }
  return m;
}

// Gives each triangle a last vertex that no other triangle ends on and puts the face normal there,
// which suits flat shading that reads the last vertex. Corners stay shared otherwise: a box needs
// no copies, since the two triangles of a face can end on different corners.
void MakeFaceted(MeshData& m) {
  // Marks vertices that already end a triangle; their normals must not be overwritten. It grows
  // together with positions and normals.
  std::vector<bool> closes(m.positions.size(), false);
  m.normals.assign(m.positions.size(), glm::vec3(0.f));
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    // This pointer stays valid through the loop because indices never grows here.
    uint16_t* tri = &m.indices[t];
    glm::vec3 n = glm::cross(m.positions[tri[1]] - m.positions[tri[0]], m.positions[tri[2]] - m.positions[tri[0]]);
    float len = glm::length(n);
    // A triangle without area gets a zero normal instead of a division by zero.
    n = len > 0.f ? n / len : glm::vec3(0.f);
    // The corner that can go last, tried from 2 down because 2 needs no turn. Corner 0 turns (a,
    // b, c) into (b, c, a), corner 1 into (c, a, b).
    int free = -1;
    for (int k = 2; k >= 0 && free < 0; --k)
      if (!closes[tri[k]]) free = k;
    // All three corners are taken, so the last is copied and only this triangle points to the
    // copy.
    if (free < 0) {
      m.positions.push_back(m.positions[tri[2]]);
      closes.push_back(false);
      m.normals.emplace_back(0.f);
      tri[2] = static_cast<uint16_t>(m.positions.size() - 1);
      free = 2;
    }
    // A cyclic turn keeps the winding.
    if (free == 0) std::rotate(tri, tri + 1, tri + 3);
    else if (free == 1) std::rotate(tri, tri + 2, tri + 3);
    closes[tri[2]] = true;
    m.normals[tri[2]] = n;
  }
}

}  // namespace engine::render
