#include "game/audio/SoundController.h"

#include "engine/audio/AudioDevice.h"
#include "engine/io/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "game/audio/SoundItem.h"
#include "game/core/GameData.h"

using engine::AudioClipPtr;

namespace {
constexpr float kMusicFadeSeconds = 1.0f;
constexpr float kPlainItemMinDistance = 12.0f;
constexpr float kPlainItemMaxDistance = 60.0f;
}

SoundController* SoundController::Instance() {
  if (!instance) instance = engine::Engine::Instance().FindObjectOfType<SoundController>();
  return instance.get();
}

void SoundController::ReadFields(const engine::Fields& f) {
  if (f.Has("musicSource")) musicSource = f.Component<engine::AudioSource>("musicSource");
  if (f.Has("musicClipDefault")) {
    std::string name = f.String("musicClipDefault");
    musicClipDefault = engine::AudioSource::LoadClip(PATH + name);
    if (musicClipDefault)
      musicClipDefault->SetName(name);
    else if (!name.empty())
      engine::log::Warnf("sound: default music \"{}\" does not exist", name);
  }
  soundItemPrefab = f.String("soundItemPrefab", soundItemPrefab);
  numSoundInit = f.Int("numSoundInit", numSoundInit);
  isSoundOn = f.Bool("isSoundOn", isSoundOn);
  isMusicOn = f.Bool("isMusicOn", isMusicOn);
}

void SoundController::Awake() {
  if (instance && instance.get() != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  instance = this;
  audioCaches.clear();
  audios.clear();
  soundItems.clear();
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // Effects end by the engine's clock (real time in a window, the simulated frames in a
  // headless run), so the pool behaves the same however fast a run goes.
  engine::AudioDevice::SetClock([] { return engine::Time::realtimeSinceStartup; });
  Music();
  for (int i = 0; i < numSoundInit; ++i) {
    SoundItem* item = CreateSoundItem();
    item->gameObject()->SetActive(false);
    soundItems.emplace_back(item);
  }
}

engine::AudioPlayer& SoundController::Music() {
  // A music source destroyed with its scene is replaced rather than left dangling.
  if (!musicSource) musicSource = gameObject()->AddComponent<engine::AudioSource>();
  return musicSource->player();
}

SoundItem* SoundController::CreateSoundItem() {
  if (!soundItemPrefab.empty()) {
    try {
      engine::GameObject* go = engine::Prefab::Instantiate(soundItemPrefab, transform());
      if (auto* item = go->GetComponent<SoundItem>()) return item;
      engine::log::Errorf("sound: prefab \"{}\" has no SoundItem; using a plain one", soundItemPrefab);
      engine::GameObject::Destroy(go);
    } catch (const std::exception& e) {
      engine::log::Errorf("sound: cannot create \"{}\" ({}); using a plain SoundItem", soundItemPrefab, e.what());
    }
    soundItemPrefab.clear();  // report a bad template once, not on every new player
  }
  engine::GameObject* go = engine::GameObject::Create("SoundItem", transform());
  // Full level across the arena as the battle camera sees it, fading beyond.
  go->AddComponent<engine::AudioSource>()->player().SetDistances(kPlainItemMinDistance, kPlainItemMaxDistance);
  return go->AddComponent<SoundItem>();
}

// --- Clips ---

AudioClipPtr SoundController::GetAudioByName(const std::string& name) {
  for (const AudioClipPtr& clip : audios)
    if (clip && clip->name() == name) return clip;
  for (const AudioClipPtr& clip : audioCaches)
    if (clip && clip->name() == name) return clip;
  // Not cached: a missing clip is looked for again on the next request.
  AudioClipPtr clip = engine::AudioSource::LoadClip(PATH + name);
  if (!clip) {
    // Once per name: a hit sound asked for every blow would flood the log.
    if (reportedMissing_.insert(name).second) engine::log::Warnf("sound: no clip \"{}{}\"", PATH, name);
    return nullptr;
  }
  clip->SetName(name);
  audioCaches.push_back(clip);
  return clip;
}

void SoundController::ClearAudioCache() { audioCaches.clear(); }

// --- Music ---

void SoundController::FadeMusic(float from, float to, std::function<void()> done) {
  // Unscaled: the settings popup pauses the battle (time scale 0) and its music switch must
  // still fade in and out.
  engine::Tweens::Float(this, from, to, kMusicFadeSeconds, [this](float v) { Music().SetVolume(v); })
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete(std::move(done));
}

void SoundController::PlayMusic(const std::string& musicName) { PlayMusic(GetAudioByName(musicName)); }

void SoundController::PlayMusic(AudioClipPtr musicClip) {
  if (!musicClip) musicClip = musicClipDefault;
  engine::AudioPlayer& music = Music();
  // A newer request replaces a track change still fading out.
  if (!isMusicOn) {
    DropFades();
    music.SetClip(musicClip);
    return;
  }
  if (!music.clip()) {
    DropFades();
    music.SetClip(musicClip);
    StartMusic();
    return;
  }
  if (music.clip() == musicClip) return;  // keeps playing, not restarted
  DropFades();
  pendingClip_ = musicClip;
  StopMusic([this] {
    TakePendingClip();
    StartMusic();
  });
}

void SoundController::TakePendingClip() {
  if (!pendingClip_) return;
  AudioClipPtr next = std::move(pendingClip_);
  pendingClip_ = nullptr;
  engine::AudioPlayer& m = Music();
  if (!lastMusicClip)
    lastMusicClip = m.clip();
  else if (lastMusicClip == next)
    lastMusicClip = nullptr;
  m.SetClip(next);
}

// A fade cut short by the music switch must not bring the sound back later, and a track
// change it was fading out for still happens (silently, without playing).
void SoundController::KillFades() {
  engine::Tweens::Kill(this);
  TakePendingClip();
}

void SoundController::DropFades() {
  engine::Tweens::Kill(this);
  pendingClip_ = nullptr;
}

void SoundController::PlayMusicLast() {
  if (lastMusicClip) PlayMusic(lastMusicClip);
}

void SoundController::StartMusic() {
  engine::AudioPlayer& music = Music();
  music.SetLoop(true);
  KillFades();
  music.SetVolume(0.0f);
  if (!isMusicOn) return;
  music.Play();
  FadeMusic(0.0f, 1.0f, [this] { Music().SetVolume(1.0f); });
}

void SoundController::StopMusic(std::function<void()> onStopDone) {
  engine::AudioPlayer& music = Music();
  if (!isMusicOn) {
    KillFades();            // a fade-in still running would raise it again
    music.SetVolume(0.0f);  // silenced, not stopped
    if (onStopDone) onStopDone();
    return;
  }
  FadeMusic(music.volume(), 0.0f, [this, onStopDone] {
    Music().SetVolume(0.0f);
    Music().Stop();
    if (onStopDone) onStopDone();
  });
}

// --- Effects ---

SoundItem* SoundController::PlaySound(const std::string& soundName) {
  if (!isSoundOn) return nullptr;  // not even looked up
  return PlaySound(GetAudioByName(soundName));
}

SoundItem* SoundController::PlaySound(const AudioClipPtr& audio) {
  if (!isSoundOn || !audio) return nullptr;
  SoundItem* item = GetSoundItem();
  item->PlayAudio(audio);
  return item;
}

SoundItem* SoundController::PlaySound3D(const std::string& soundName, const glm::vec3& pos) {
  if (!isSoundOn) return nullptr;
  return PlaySound3D(GetAudioByName(soundName), pos);
}

SoundItem* SoundController::PlaySound3D(const AudioClipPtr& audio, const glm::vec3& pos) {
  if (!isSoundOn || !audio) return nullptr;
  SoundItem* item = GetSoundItem();
  item->PlayAudio3D(audio, pos);
  return item;
}

SoundItem* SoundController::GetSoundItem() {
  for (auto& ref : soundItems)
    if (SoundItem* item = ref.get(); item && !item->gameObject()->activeSelf()) return item;
  // All busy: the pool grows and never shrinks.
  SoundItem* item = CreateSoundItem();
  soundItems.emplace_back(item);
  return item;
}

// --- Switches ---

void SoundController::SettingSound() {
  isSoundOn = !GameData::userData.isOffSound;
  isMusicOn = !GameData::userData.isOffMusic;
  if (!isMusicOn)
    StopMusic(nullptr);
  else
    StartMusic();
}
