#pragma once
// Lets an effect object play its own sound each time it is shown, if sound is on.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

class SoundAutoItem : public engine::Component {
 public:
  engine::AudioSource* mAudio = nullptr;  // found on the same object the first time
  void OnEnable() override;
};
