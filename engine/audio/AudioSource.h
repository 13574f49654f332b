#pragma once
// Scene components over the audio classes: an AudioSource is a player that lives on an object
// and sounds from where the object is; an AudioListenerComponent puts the ears where its
// object is (usually the camera).
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  // Designer fields: "clip" (resource path, e.g. "Sounds/hero_atk"), "loop", "volume",
  // "spatialBlend", "minDistance", "maxDistance", "playOnAwake".
  void ReadFields(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  AudioPlayer& player() { return player_; }
  const AudioPlayer& player() const { return player_; }
  // Plays from where the object is now.
  void Play();
  void Stop() { player_.Stop(); }
  bool isPlaying() const { return player_.IsPlaying(); }

  bool playOnAwake = false;

  // A clip by resource path, WAV or OGG; nullptr when there is none.
  static AudioClipPtr LoadClip(const std::string& resourcePath);

 private:
  AudioPlayer player_;
};

class AudioListenerComponent : public Component {
 public:
  void LateUpdate() override;
  void OnEnable() override { LateUpdate(); }
};

}  // namespace engine
