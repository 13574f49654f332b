/*
 * Ties a scene object to a sound player: the designer fields configure the player, enabling the
 * object may start it, disabling stops it, and late updates keep a positional sound where the
 * object is.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

AudioClipPtr AudioSource::LoadClip(const std::string& resourcePath) {
  auto file = Resources::FindFile(resourcePath, {".wav", ".ogg"});
  if (!file) return nullptr;
  AudioClipPtr clip = AudioClip::Load(*file);
  // "Sounds/hero_atk" is named "hero_atk"; without a slash, npos + 1 wraps to 0 and the whole path
  // is the name.
  if (clip) clip->SetName(resourcePath.substr(resourcePath.find_last_of('/') + 1));
  return clip;
}

void AudioSource::ReadFields(const Fields& f) {
  // An absent or empty "clip" leaves the player's present clip alone.
  if (f.Has("clip")) {
    std::string path = f.String("clip");
    if (!path.empty()) {
      player_.SetClip(LoadClip(path));
      if (!player_.clip()) log::Warnf("audio: {} names the missing clip \"{}\"", gameObject()->name(), path);
    }
  }
  // The defaults are the player's current values, so a field that is left out changes nothing.
  player_.SetLoop(f.Bool("loop", player_.loop()));
  player_.SetVolume(f.Float("volume", player_.volume()));
  player_.SetSpatialBlend(f.Float("spatialBlend", player_.spatialBlend()));
  player_.SetDistances(f.Float("minDistance", player_.minDistance()), f.Float("maxDistance", player_.maxDistance()));
  playOnAwake = f.Bool("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A hidden object makes no sound, as players on inactive objects stop.
void AudioSource::OnDisable() { player_.Stop(); }

void AudioSource::Play() {
  // Set before playing, as LateUpdate moves only a player that is already sounding.
  player_.SetPosition(transform()->position());
  player_.Play();
}

void AudioSource::LateUpdate() {
  // Follow the object and the listener while sounding; flat players need neither.
  if (player_.spatialBlend() > 0.0f && player_.IsPlaying()) player_.SetPosition(transform()->position());
}

void AudioListenerComponent::LateUpdate() { AudioListener::Set(transform()->position(), transform()->rotation()); }

}  // namespace engine
