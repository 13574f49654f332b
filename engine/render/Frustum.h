#pragma once
// The six planes of a view-projection's clip volume in the world, for leaving out what the
// camera cannot see before it costs vertex work. Planes point inwards, normalised.
// ViewCorners: whether one box fills the whole view, so that a pass drawn only where nothing
// drew (the sky) can be left out instead of depth-testing a screen of pixels for nothing.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace engine::render {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj) {
    // Clip space keeps -w <= x, y, z <= w: each bound is a row sum of the matrix.
    auto row = [&](int i) { return glm::vec4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]); };
    const glm::vec4 w = row(3);
    for (int i = 0; i < 3; ++i) {
      planes_[static_cast<size_t>(2 * i)] = w + row(i);
      planes_[static_cast<size_t>(2 * i + 1)] = w - row(i);
    }
    for (auto& p : planes_) {
      float len = glm::length(glm::vec3(p));
      p = len > 0.f ? p / len : glm::vec4(0.f, 0.f, 0.f, 1.f);  // a degenerate plane keeps everything
    }
  }
  // True when the whole ball lies outside; a ball that touches the volume is kept.
  bool Outside(const glm::vec3& centre, float radius) const {
    for (const auto& p : planes_)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
  }

 private:
  std::array<glm::vec4, 6> planes_;
};

class ViewCorners {
 public:
  // The rays through the four corners of the screen, from the near plane to the far one.
  explicit ViewCorners(const glm::mat4& viewProj) {
    // Clip space keeps -w <= z: the near plane, facing into the view.
    near_plane_ = glm::vec4(viewProj[0][3] + viewProj[0][2], viewProj[1][3] + viewProj[1][2],
                            viewProj[2][3] + viewProj[2][2], viewProj[3][3] + viewProj[3][2]);
    const glm::mat4 inv = glm::inverse(viewProj);
    auto at = [&](float x, float y, float z) {
      glm::vec4 p = inv * glm::vec4(x, y, z, 1.f);
      return glm::vec3(p) / p.w;
    };
    for (int i = 0; i < 4; ++i) {
      const float x = i & 1 ? 1.f : -1.f, y = i & 2 ? 1.f : -1.f;
      near_[static_cast<size_t>(i)] = at(x, y, -1.f);
      far_[static_cast<size_t>(i)] = at(x, y, 1.f);
    }
  }
  // True when every corner ray meets the box `shape` maps the box of half extents `half`
  // (centred on the origin) to, between the near and far planes. What the box shows of
  // itself is convex on the screen, so it then covers every pixel in front of the far plane.
  // A closed box shows only its outside, so it must lie wholly in front of the near plane:
  // where the near plane cuts it, the view would look out through its back faces, which are
  // not drawn. A degenerate matrix (no inverse) never covers.
  bool CoveredBy(const glm::mat4& shape, const glm::vec3& half, bool closed) const {
    if (closed)
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 c(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        if (!(glm::dot(near_plane_, shape * glm::vec4(c, 1.f)) > 0.f)) return false;
      }
    const glm::mat4 inv = glm::inverse(shape);
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec3 a = glm::vec3(inv * glm::vec4(near_[i], 1.f));
      const glm::vec3 d = glm::vec3(inv * glm::vec4(far_[i], 1.f)) - a;
      float enter = 0.f, exit = 1.f;
      for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(a[k]) || !std::isfinite(d[k])) return false;
        if (std::abs(d[k]) < 1e-12f) {
          if (std::abs(a[k]) > half[k]) return false;
          continue;
        }
        float t0 = (-half[k] - a[k]) / d[k], t1 = (half[k] - a[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
      }
      if (enter > exit || (closed && enter <= 0.f)) return false;
    }
    return true;
  }

 private:
  std::array<glm::vec3, 4> near_, far_;
  glm::vec4 near_plane_;
};

}  // namespace engine::render
