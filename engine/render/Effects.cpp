/*
 * Runs three short visual effects, each started by Play and advanced by Update with the frame's
 * delta time. A particle burst simulates its own points, a flash only counts its age, and a hit
 * flash writes a fading value into the mesh renderers under its object. Bursts and flashes sit in
 * render lists for their whole lifetime, while a hit flash shows only through those meshes.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {
constexpr int kMaxParticles = 128;
// Mixes the object's address into a seed, so bursts differ between objects; a result of 0 becomes
// 1.
uint32_t SeedFrom(const void* p) {
  auto v = reinterpret_cast<uintptr_t>(p);
  uint32_t s = static_cast<uint32_t>(v ^ (v >> 29)) * 2654435761u;
  return s ? s : 1u;
}
}  // namespace

// ---- ParticleBurst ----

ParticleBurst::ParticleBurst() {
  RenderList<ParticleBurst>::Add(this);
  rnd_.s = SeedFrom(this);
}
ParticleBurst::~ParticleBurst() { RenderList<ParticleBurst>::Remove(this); }

void ParticleBurst::ReadFields(const Fields& f) {
  count = std::clamp(f.Int("count", count), 0, kMaxParticles);
  color = f.Color("color", color);
  colorEnd = f.Color("colorEnd", colorEnd);
  speed = f.Vec2("speed", speed);
  lifetime = f.Float("lifetime", lifetime);
  size = f.Float("size", size);
  sizeEnd = f.Float("sizeEnd", sizeEnd);
  gravity = f.Float("gravity", gravity);
  spread = f.Float("spread", spread);
  additive = f.Bool("additive", additive);
  playOnEnable = f.Bool("playOnEnable", playOnEnable);
  if (lifetime <= 0.f) f.Fail("lifetime", "must be above 0");
}

// Room for the cap up front lets Play resize without allocating.
void ParticleBurst::Awake() { particles_.reserve(kMaxParticles); }

void ParticleBurst::OnEnable() {
  if (playOnEnable) Play();
}

// Restarts the burst: particles still in flight are overwritten.
void ParticleBurst::Play() {
  int n = std::clamp(count, 0, kMaxParticles);
  particles_.resize(static_cast<size_t>(n));
  glm::vec3 origin = transform()->position();
  glm::vec3 up = transform()->up(), right = transform()->right(), fwd = transform()->forward();
  float maxAngle = glm::radians(std::clamp(spread, 0.f, 180.f));
  for (auto& p : particles_) {
    // Uniform over the spherical cap around up.
    float cosT = 1.f - rnd_.Next01() * (1.f - std::cos(maxAngle));
    // Rounding can push cosT just past 1 in size, and the max keeps the root's argument from going
    // negative.
    float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    float phi = rnd_.Next01() * 6.2831853f;
    glm::vec3 dir = up * cosT + (right * std::cos(phi) + fwd * std::sin(phi)) * sinT;
    p.pos = origin;
    p.vel = dir * rnd_.Range(speed.x, speed.y);
    p.age = 0.f;
    // Varied lifetimes keep the particles from all vanishing in the same frame.
    p.life = lifetime * rnd_.Range(0.7f, 1.f);
  }
  alive_ = n;
}

void ParticleBurst::Update() {
  if (alive_ == 0) return;
  float dt = Time::deltaTime;
  // Recounted on each pass; once it stays 0, the early return above skips the work until the next
  // Play.
  alive_ = 0;
  for (auto& p : particles_) {
    if (p.age >= p.life) continue;
    p.age += dt;
    p.vel.y += gravity * dt;
    p.pos += p.vel * dt;
    if (p.pos.y < 0.f) {  // settle on the ground rather than sink through it
      p.pos.y = 0.f;
      // A particle landing at -5 leaves at 2 upwards, with its sideways speed also cut to 40%.
      p.vel *= 0.4f;
      p.vel.y = std::abs(p.vel.y);
    }
    if (p.age < p.life) ++alive_;
  }
}

// ---- Flash ----

Flash::Flash() { RenderList<Flash>::Add(this); }
Flash::~Flash() { RenderList<Flash>::Remove(this); }

void Flash::ReadFields(const Fields& f) {
  color = f.Color("color", color);
  duration = f.Float("duration", duration);
  size = f.Vec2("size", size);
  playOnEnable = f.Bool("playOnEnable", playOnEnable);
  additive = f.Bool("additive", additive);
  if (duration <= 0.f) f.Fail("duration", "must be above 0");
}

void Flash::OnEnable() {
  if (playOnEnable) Play();
}

void Flash::Play() { age_ = 0.f; }

void Flash::Update() {
  if (age_ < duration) age_ += Time::deltaTime;
}

// ---- HitFlash ----

void HitFlash::ReadFields(const Fields& f) {
  duration = f.Float("duration", duration);
  strength = f.Float("strength", strength);
}

void HitFlash::Play(float seconds, float amount) {
  // Gather now: weapons and skins may have been swapped since the last hit.
  renderers_.clear();
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) renderers_.emplace_back(r);
  // The floor keeps the division by total_ in Update valid for a zero or negative duration.
  total_ = left_ = std::max(seconds, 1e-3f);
  amount_ = std::clamp(amount, 0.f, 1.f);
  Apply(amount_);
}

void HitFlash::Update() {
  if (left_ <= 0.f) return;
  left_ -= Time::deltaTime;
  // Fades linearly: amount 0.8 with half the time left gives 0.4. The frame that runs out writes 0
  // once, before the early return takes over.
  Apply(left_ > 0.f ? amount_ * (left_ / total_) : 0.f);
}

// Clears the tint at once, or the meshes would keep the last value written.
void HitFlash::OnDisable() {
  left_ = 0.f;
  Apply(0.f);
}

void HitFlash::Apply(float v) {
  // A renderer may be gone since Play gathered it, so each handle is checked before writing.
  for (auto& r : renderers_)
    if (MeshRenderer* m = r.get()) m->flash = v;
}

}  // namespace engine::render
