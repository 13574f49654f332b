#pragma once
// Music and sound effects by name. Clips come from "Sounds/" + name on first use and stay
// loaded; music changes fade out and in over a second; effects play on pooled SoundItems.
// One manager for the whole run: it survives scene loads, a second one destroys itself.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class SoundItem;

class SoundController : public engine::Component {
 public:
  static constexpr const char* PATH = "Sounds/";

  // Set in the scene. Fields: "musicSource" (object path with an AudioSource; default: one
  // added to the manager's object), "musicClipDefault" (sound name), "soundItemPrefab"
  // (prefab path; default: a plain SoundItem), "numSoundInit", "isSoundOn", "isMusicOn".
  engine::Ref<engine::AudioSource> musicSource;
  engine::AudioClipPtr musicClipDefault;
  std::string soundItemPrefab;
  int numSoundInit = 5;

  std::vector<engine::AudioClipPtr> audios;       // searched first by name
  std::vector<engine::AudioClipPtr> audioCaches;  // loaded so far, named by request
  std::vector<engine::Ref<SoundItem>> soundItems;
  engine::AudioClipPtr lastMusicClip;             // the track PlayMusicLast goes back to
  bool isSoundOn = true;
  bool isMusicOn = true;

  // The stored manager, else the first one in the loaded scenes; null when there is none.
  static SoundController* Instance();

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;

  void PlayMusic(const std::string& musicName);
  void PlayMusic(engine::AudioClipPtr musicClip);
  void PlayMusicLast();
  void StopMusic(std::function<void()> onStopDone);
  void StartMusic();

  SoundItem* PlaySound(const std::string& soundName);
  SoundItem* PlaySound(const engine::AudioClipPtr& audio);
  SoundItem* PlaySound3D(const std::string& soundName, const glm::vec3& pos);
  SoundItem* PlaySound3D(const engine::AudioClipPtr& audio, const glm::vec3& pos);

  engine::AudioClipPtr GetAudioByName(const std::string& name);
  void ClearAudioCache();
  SoundItem* GetSoundItem();

  // Adopt the player's saved switches (GameData::userData.isOffSound / isOffMusic).
  void SettingSound();

 private:
  static inline engine::Ref<SoundController> instance;
  std::set<std::string> reportedMissing_;  // names already logged as missing
  engine::AudioPlayer& Music();
  SoundItem* CreateSoundItem();
  void FadeMusic(float from, float to, std::function<void()> done);
  void KillFades();
  void DropFades();
  void TakePendingClip();
  engine::AudioClipPtr pendingClip_;  // the track a running fade-out is making way for
};
