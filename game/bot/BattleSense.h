#pragma once
// What the bot sees of a battle in one frame: the hero, its target, and where it would get
// hurt: telegraph zones being shown, lightning markers, live damage boxes and projectiles on
// their way. The bot only reads; it never changes the game.
#include <random>
#include <unordered_map>
#include <vector>
#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"

class Hero;
class MonsterBase;

class BattleSense {
 public:
  // Reads the live battle; false when there is no hero to play.
  bool Read();

  // A person does not see a telegraph or a shot the frame it appears: each one is noticed
  // after its own reaction time, drawn between these bounds (seconds of game time) when it
  // first shows. 0 and 0: everything is seen at once.
  void SetReaction(float minSeconds, float maxSeconds, unsigned seed);
  // The same bounds without reseeding (the next sightings draw from them).
  void SetReactionRange(float minSeconds, float maxSeconds);

  Hero* hero = nullptr;
  MonsterBase* target = nullptr;
  int liveMonsters = 0;
  int homingShots = 0;  // homing projectiles still steering at the hero

  // 0 when p is safe for the next moment; larger is worse (inside several areas, in a
  // bullet's path, near the arena's edge).
  float Threat(const glm::vec3& p) const;
  // Where a swipe would take the hero (the hero's own step rules, approximately).
  enum class Step { Up, Down, Left, Right };
  glm::vec3 Predict(Step s) const;
  // The same from another spot (to look two steps ahead).
  glm::vec3 PredictFrom(Step s, const glm::vec3& from) const;
  // Where a tap's dash would end (the hero runs into its reach of the target).
  glm::vec3 PredictDash() const;
  // True when arena geometry stands between p and the target (a dash from p would stop).
  bool Blocked(const glm::vec3& p) const;
  // True when the hero would refuse the step: a monster or arena geometry lies within its
  // look-ahead along the way (the hero's own move check).
  bool StepStopped(Step s) const;
  size_t areaCount() const { return areas_.size(); }
  // Living monsters within `radius` of p: three or more around the hero is a crowd to roll
  // out of rather than trade blows in.
  int Crowd(const glm::vec3& p, float radius) const;

 private:
  struct Area {
    glm::mat4 toLocal;  // world -> the shape's unit space
    bool round;         // disc or ring; otherwise a unit square
    float weight;
  };
  struct Shot {
    glm::vec3 pos, dir;
    float speed, radius;
  };
  // True once the thing with creation serial `key` has been on show for its reaction time.
  // Keyed by serial, not address: a new object may take a destroyed one's address, which would
  // make the bot's memory (and a seeded run) depend on the heap's layout.
  bool Noticed(uint64_t key);
  bool Noticed(const engine::GameObject* go) { return Noticed(go->serial()); }
  bool Noticed(const engine::Component* c) { return Noticed(c->serial()); }

  struct Seen {
    float since, delay;
  };
  std::unordered_map<uint64_t, Seen> seen_, seenNow_;  // last frame's, this frame's
  float reactionMin_ = 0.f, reactionMax_ = 0.f;
  std::minstd_rand reactionRng_{1u};
  std::vector<Area> areas_;
  std::vector<Shot> shots_;
  std::vector<glm::vec3> monsters_;  // living monsters, on the ground plane
  float arenaRadius_ = 8.f;
};
