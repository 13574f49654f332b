#pragma once
// Short effects of steps and hits. All run on scaled time, so a paused battle freezes them,
// and none allocates after it is created. They use their own random stream so effects never
// change the game's seeded one.
//
//   { "type": "ParticleBurst", "count": 14, "color": "#ffd27a", "colorEnd": "#ff5a2a00",
//     "speed": [1.5, 3.5], "lifetime": 0.45, "size": 0.12, "sizeEnd": 0.02, "gravity": -6,
//     "spread": 70, "additive": true, "playOnEnable": true }
//   { "type": "Flash", "color": "#ffffffcc", "duration": 0.15, "size": [0.3, 1.4],
//     "playOnEnable": true }
//   { "type": "HitFlash", "duration": 0.12, "strength": 0.85 }   (on a unit's root)
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::render {

class MeshRenderer;

// A little cheap randomness for looks only.
struct EffectRandom {
  uint32_t s = 0x9E3779B9u;
  float Next01() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s >> 8) * (1.f / 16777216.f);
  }
  float Range(float a, float b) { return a + (b - a) * Next01(); }
};

// Sparks or dust thrown out from the object's position, drawn as camera-facing soft dots.
class ParticleBurst : public Component {
 public:
  ParticleBurst();
  ~ParticleBurst() override;
  void ReadFields(const Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Play();
  bool isPlaying() const { return alive_ > 0; }

  int count = 12;  // at most 128
  Color color{1.f, 0.85f, 0.5f, 1.f};
  Color colorEnd{1.f, 0.4f, 0.1f, 0.f};
  glm::vec2 speed{1.5f, 3.5f};
  float lifetime = 0.4f;
  float size = 0.12f, sizeEnd = 0.02f;
  float gravity = -6.f;
  float spread = 70.f;  // half-angle of the cone around the object's up, degrees (180 = all round)
  bool additive = true;
  bool playOnEnable = true;

  struct Particle {
    glm::vec3 pos, vel;
    float age, life;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  std::vector<Particle> particles_;
  int alive_ = 0;
  EffectRandom rnd_;
};

// A bright disc that grows and fades: the pop of a blow or a landing.
class Flash : public Component {
 public:
  Flash();
  ~Flash() override;
  void ReadFields(const Fields& f) override;
  void OnEnable() override;
  void Update() override;
  void Play();

  Color color{1.f, 1.f, 1.f, 0.8f};
  float duration = 0.15f;
  glm::vec2 size{0.3f, 1.4f};  // diameter at start and end, world units
  bool playOnEnable = true;
  bool additive = true;

  bool isPlaying() const { return age_ < duration; }
  float progress() const { return duration > 0 ? age_ / duration : 1.f; }

 private:
  float age_ = 1e9f;
};

// Whites out every mesh of a unit for a moment when it is hit.
class HitFlash : public Component {
 public:
  void ReadFields(const Fields& f) override;
  void Update() override;
  void OnDisable() override;
  void Play() { Play(duration, strength); }
  void Play(float seconds, float amount);

  float duration = 0.12f;
  float strength = 0.85f;

 private:
  void Apply(float v);
  std::vector<Ref<MeshRenderer>> renderers_;
  float left_ = 0.f, total_ = 0.f, amount_ = 0.f;
};

}  // namespace engine::render
