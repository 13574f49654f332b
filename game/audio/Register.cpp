#include "engine/audio/AudioSource.h"
#include "engine/scene/Prefab.h"
#include "game/audio/SoundAutoItem.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundItem.h"

// Component types of this subsystem that prefabs can name, with the engine's audio
// components they are built from.
void RegisterAudioComponents() {
  engine::ComponentRegistry::Register<engine::AudioSource>("AudioSource");
  engine::ComponentRegistry::Register<engine::AudioListenerComponent>("AudioListener");
  engine::ComponentRegistry::Register<SoundController>("SoundController");
  engine::ComponentRegistry::Register<SoundItem>("SoundItem");
  engine::ComponentRegistry::Register<SoundAutoItem>("SoundAutoItem");
}
