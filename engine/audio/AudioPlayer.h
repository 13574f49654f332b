#pragma once
// Plays one clip at a time on a mixer channel: clip, loop, volume, positional blend, play,
// stop and is-playing. Volume and position apply at once, also while playing (fades are
// just repeated volume changes).
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"

namespace engine {

class AudioPlayer {
 public:
  AudioPlayer() = default;
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Changing the clip stops the one playing.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  void SetVolume(float volume);  // clamped to 0..1
  float volume() const { return volume_; }
  void SetSpatialBlend(float blend);  // 0 = flat stereo, 1 = fully positional
  float spatialBlend() const { return spatialBlend_; }
  void SetPosition(const glm::vec3& position);
  const glm::vec3& position() const { return position_; }
  void SetDistances(float minDistance, float maxDistance);
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }

  // Starts the clip from its beginning (restarting it if it was playing). Nothing without a
  // clip or a device.
  void Play();
  void Stop();
  // Sounding: by the device clock when one is set (a loop until stopped, a clip for its
  // length), else as long as the mixer plays it.
  bool IsPlaying() const;
  // Seconds into the clip (wrapping for a loop); 0 when not playing. By the device clock
  // when one is set, else by the wall clock since Play.
  double PlaybackTime() const;
  // Re-applies the positional mix; call when the listener moved.
  void Refresh();

  // The gains last sent to the mixer (volume included), for tests and debugging.
  StereoGain appliedGain() const { return applied_; }

 private:
  void Apply();
  static double Clock();
  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float spatialBlend_ = 0.0f;
  glm::vec3 position_{0.0f};
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  int channel_ = -1;
  double startedAt_ = 0.0;  // Clock() at Play
  bool looping_ = false;    // the loop setting the mixer was given at Play
  StereoGain applied_{};
};

}  // namespace engine
