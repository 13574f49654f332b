#pragma once
// The six planes of a view-projection's clip volume in the world, for leaving out what the
// camera cannot see before it costs vertex work. Planes point inwards, normalised.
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

}  // namespace engine::render
