/*
 * Plays the object's own AudioSource on enable, outside the SoundItem pool; without a
 * SoundController, silent.
 */
#include "game/audio/SoundAutoItem.h"

#include "game/audio/SoundController.h"

void SoundAutoItem::OnEnable() {
  SoundController* sound = SoundController::Instance();
  if (!sound || !sound->isSoundOn) return;
  if (!mAudio) mAudio = GetComponent<engine::AudioSource>();
  if (mAudio) mAudio->Play();
}
