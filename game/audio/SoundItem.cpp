/*
 * Plays one clip at a time on the object's AudioSource. Both play calls go through Begin; Update
 * polls for the clip's end, and RemoveAudio then hides the object, which frees it for
 * GetSoundItem.
 */
#include "game/audio/SoundItem.h"

#include "engine/scene/GameObject.h"

engine::AudioSource& SoundItem::Source() {
  if (!mAudio) mAudio = GetComponent<engine::AudioSource>();
  if (!mAudio) mAudio = gameObject()->AddComponent<engine::AudioSource>();
  return *mAudio;
}

void SoundItem::Awake() { Source(); }

void SoundItem::Update() {
  // isPlay keeps an item that is shown but not yet started from hiding itself.
  if (isPlay && !Source().isPlaying()) RemoveAudio();
}

void SoundItem::Begin(const engine::AudioClipPtr& audio, float spatialBlend) {
  engine::AudioSource& src = Source();
  src.player().SetClip(audio);
  src.player().SetLoop(false);
  src.player().SetSpatialBlend(spatialBlend);
  gameObject()->SetActive(true);  // shown before playing: a hidden source stays silent
  src.Play();
  isPlay = true;
}

void SoundItem::PlayAudio(const engine::AudioClipPtr& audio) { Begin(audio, 0.0f); }

void SoundItem::PlayAudio3D(const engine::AudioClipPtr& audio, const glm::vec3& pos) {
  // Moved first, so the clip starts at pos.
  transform()->SetPosition(pos);
  Begin(audio, 1.0f);
}

void SoundItem::RemoveAudio() {
  isPlay = false;
  Source().player().SetClip(nullptr);
  gameObject()->SetActive(false);
}
