/*
 * Plays one clip at a time on a mixer channel borrowed from AudioDevice. Play claims a channel,
 * readies it, sets its levels and starts it; Stop gives it back. Another player may take the
 * channel once this sound is over, so ownership is checked before the channel is touched. Setters
 * that change the levels go through Apply.
 */
#include "engine/audio/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Log.h"

namespace engine {

AudioPlayer::~AudioPlayer() { Stop(); }

void AudioPlayer::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves its sound running.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Apply();
}

void AudioPlayer::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  Apply();
}

void AudioPlayer::SetPosition(const glm::vec3& position) {
  position_ = position;
  if (spatialBlend_ > 0.0f) Apply();
}

void AudioPlayer::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(0.001f, minDistance);
  maxDistance_ = std::max(minDistance_, maxDistance);
  Apply();
}

void AudioPlayer::Play() {
  if (!clip_ || (!clip_->chunk() && !clip_->streamed())) return;
  // A streamed clip may be the first sound of the process: it opens the device then (once;
  // after Close the device stays closed).
  if (!AudioDevice::IsOpen() && (AudioDevice::Generation() > 0 || !AudioDevice::Open())) return;
  // A streamed clip is converted as it plays, so only loaded samples are tied to one device.
  if (!clip_->streamed() && clip_->generation() != AudioDevice::Generation()) {
    log::Warnf("audio: clip {} was loaded for an earlier device; load it again", clip_->name());
    return;
  }
  // Comes after the checks, so a refused Play leaves the current sound alone.
  Stop();
  channel_ = AudioDevice::StartOnFreeChannel(this);
  if (channel_ < 0) return;
  startedAt_ = Clock();
  looping_ = loop_;
  // Must precede Apply: for a streamed clip it clears the channel's effects, panning included.
  bool ready = clip_->PrepareChannel(channel_, loop_);
  if (ready) Apply();  // levels before the first sample is mixed
  if (!ready || !clip_->StartChannel(channel_, loop_)) {
    AudioDevice::Release(channel_, this);
    channel_ = -1;
  }
}

void AudioPlayer::Stop() {
  if (channel_ >= 0) AudioDevice::Release(channel_, this);
  channel_ = -1;
}

bool AudioPlayer::IsPlaying() const {
  if (channel_ < 0 || !AudioDevice::Owns(channel_, this)) return false;
  // By the clock, a 2 s clip started at 10 ends at 12; a loop runs until stopped.
  if (AudioDevice::HasClock()) return looping_ || Clock() - startedAt_ < clip_->Length();
  return Mix_Playing(channel_) != 0;
}

void AudioPlayer::Refresh() { Apply(); }

double AudioPlayer::Clock() { return AudioDevice::HasClock() ? AudioDevice::Now() : SDL_GetTicks64() / 1000.0; }

double AudioPlayer::PlaybackTime() const {
  if (!IsPlaying()) return 0.0;
  double t = std::max(0.0, Clock() - startedAt_);
  double length = clip_->Length();
  if (length <= 0.0) return 0.0;
  // Five seconds into a looping 2 s clip gives 1.
  return looping_ ? std::fmod(t, length) : std::min(t, length);
}

void AudioPlayer::Apply() {
  StereoGain g = ComputeSpatialGain(AudioListener::Pose(), position_, spatialBlend_, minDistance_, maxDistance_);
  applied_ = {g.left * volume_, g.right * volume_};
  if (!AudioDevice::Owns(channel_, this)) return;
  // The channel volume carries the louder side; the panning effect carries the ratio.
  float loud = std::max(applied_.left, applied_.right);
  // Gains 0.4 and 0.8 give volume 102 of 128, with panning 128 and 255.
  Mix_Volume(channel_, static_cast<int>(std::lround(loud * MIX_MAX_VOLUME)));
  Uint8 l = 255, r = 255;
  // Silence keeps the even panning and avoids dividing by zero.
  if (loud > 0.0f) {
    l = static_cast<Uint8>(std::lround(applied_.left / loud * 255.0f));
    r = static_cast<Uint8>(std::lround(applied_.right / loud * 255.0f));
  }
  Mix_SetPanning(channel_, l, r);
}

}  // namespace engine
