#pragma once
// Small show/hide behaviours: a timed self-hide, and objects that show and hide with this one.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class AutoHideObject : public engine::Component {
 public:
  float timeHide = 1.f;
  void ReadFields(const engine::Fields& f) override;
  void OnEnable() override;
};

class ObjectActiveFollow : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> goFollows;
  bool lockEnable = false, lockDisable = false;
  void ReadFields(const engine::Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};

// Keeps a tiled sprite's tiles their size on a stretched parent: the sprite's own scale
// undoes the parent's, and the tiled size takes it instead.
class SpriteTiledFollowScale : public engine::Component {
 public:
  engine::Transform* tranFollow = nullptr;
  glm::vec2 tiledSize{1.f};  // read by whatever draws the sprite tiled
  bool followX = true, followZ = true;
  void ReadFields(const engine::Fields& f) override;
  void OnEnable() override;
};
