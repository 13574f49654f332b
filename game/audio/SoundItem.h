#pragma once
// One pooled effect player. Hidden means free; shown and isPlay means sounding. It hides
// itself again the frame after its clip ends.
#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

class SoundItem : public engine::Component {
 public:
  engine::AudioSource* mAudio = nullptr;  // on the same object; added if the template lacks one
  bool isPlay = false;

  void Awake() override;
  void Update() override;

  void PlayAudio(const engine::AudioClipPtr& audio);
  void PlayAudio3D(const engine::AudioClipPtr& audio, const glm::vec3& pos);
  void RemoveAudio();

 private:
  engine::AudioSource& Source();
  void Begin(const engine::AudioClipPtr& audio, float spatialBlend);
};
