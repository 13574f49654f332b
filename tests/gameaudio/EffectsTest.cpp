// Effects: lookup and caching by exact name, the pooled players, the sound switch.
#include <SDL_mixer.h>

#include "engine/io/Log.h"
#include "engine/scene/Prefab.h"
#include "game/audio/SoundAutoItem.h"
#include "tests/gameaudio/SoundFixture.h"

TEST_F(SoundFixture, LookupIsExactCachedAndRetriesMissingNames) {
  SoundController* sc = MakeController();
  auto atk = sc->GetAudioByName("hero_atk");
  ASSERT_NE(atk, nullptr);
  EXPECT_EQ(atk->name(), "hero_atk");
  EXPECT_EQ(sc->GetAudioByName("hero_atk"), atk);  // loaded once
  EXPECT_EQ(sc->audioCaches.size(), 1u);
  // Names are case-sensitive: another spelling is another (missing) clip.
  for (const char* other : {"Hero_atk", "HERO_ATK", "hero_atk ", "hero_Atk"}) EXPECT_EQ(sc->GetAudioByName(other), nullptr) << other;
  // Missing and non-audio files are not cached, and a name cannot leave the sounds folder.
  EXPECT_EQ(sc->GetAudioByName("not_a_clip"), nullptr);
  EXPECT_EQ(sc->GetAudioByName("../../tests/audio/data/tone_440hz_250ms"), nullptr);
  EXPECT_EQ(sc->GetAudioByName(""), nullptr);
  // All seven failed lookups above left the cache alone; its one entry is still hero_atk.
  EXPECT_EQ(sc->audioCaches.size(), 1u);
  // `audios` is searched before the cache.
  auto own = engine::AudioSource::LoadClip("Sounds/hero_dash");
  // The clip holds hero_dash's sound under hero_atk's name, so getting this very object back
  // proves that the lookup went by name through `audios`, ahead of the cached hero_atk.
  own->SetName("hero_atk");
  sc->audios.push_back(own);
  EXPECT_EQ(sc->GetAudioByName("hero_atk"), own);
  // Clearing the cache loads afresh.
  sc->audios.clear();
  // `audios` had to be emptied as well, or the renamed clip would still answer for hero_atk and
  // the cache would not be reached.
  sc->ClearAudioCache();
  auto again = sc->GetAudioByName("hero_atk");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, atk);
}

TEST_F(SoundFixture, TenEffectsInOneFrameWithFivePlayersMakeFiveMore) {
  SoundController* sc = MakeController(5);
  ASSERT_EQ(sc->soundItems.size(), 5u);
  // Idle players wait in the pool as inactive objects; being active is what marks one as taken.
  for (auto& ref : sc->soundItems) EXPECT_FALSE(ref->gameObject()->activeSelf());
  std::set<SoundItem*> used;
  for (int i = 0; i < 10; ++i) {
    // No frame runs between the requests, so no effect can end and hand its player back. The first
    // five requests use up the pool and each of the other five has to add a player.
    SoundItem* item = sc->PlaySound(i % 2 ? "enemy_hurt_punch" : "hero_atk");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isPlay);
    used.insert(item);
  }
  // The set drops repeats, so ten entries mean that no player was given out twice.
  EXPECT_EQ(used.size(), 10u);
  EXPECT_EQ(sc->soundItems.size(), 10u);
  for (auto& ref : sc->soundItems) {
    EXPECT_TRUE(ref->gameObject()->activeSelf());
    // Added players hang under the controller just like the first five.
    EXPECT_EQ(ref->gameObject()->transform()->parent(), sc->transform());
  }
}

TEST_F(SoundFixture, AnEffectFreesItsPlayerWhenItEnds) {
  SoundController* sc = MakeController(2);
  SoundItem* item = sc->PlaySound("UI_btnClick");  // 80 ms
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->mAudio->player().spatialBlend(), 0.0f);
  // A looping effect would never reach its end, and its player would never come back to the pool.
  EXPECT_FALSE(item->mAudio->player().loop());
  // It ends by the game's clock, so this holds at any run speed.
  Run(0.05f);
  EXPECT_TRUE(item->gameObject()->activeSelf());
  Run(0.05f);
  // 0.05 s is short of the clip's 80 ms, while the second step brings the clock to 0.10 s, past
  // the end.
  EXPECT_FALSE(item->gameObject()->activeSelf());
  EXPECT_FALSE(item->isPlay);
  // The freed player lets go of its clip too, so nothing of the old effect is left for the next
  // one.
  EXPECT_EQ(item->mAudio->player().clip(), nullptr);
  // Free again: the next effect reuses it, the pool does not grow.
  EXPECT_EQ(sc->PlaySound("UI_btnClick"), item);
  EXPECT_EQ(sc->soundItems.size(), 2u);
}

TEST_F(SoundFixture, PositionalEffectsSoundFromTheirPoint) {
  SoundController* sc = MakeController();
  SoundItem* item = sc->PlaySound3D("monster_shoot", {4, 0, 7});
  ASSERT_NE(item, nullptr);
  // The point has to reach both the item's transform and the audio player, which keeps a position
  // of its own.
  EXPECT_EQ(item->transform()->position(), glm::vec3(4, 0, 7));
  EXPECT_EQ(item->mAudio->player().spatialBlend(), 1.0f);
  EXPECT_EQ(item->mAudio->player().position(), glm::vec3(4, 0, 7));
  EXPECT_TRUE(item->mAudio->isPlaying());
  // The same player used flat afterwards is flat again.
  item->RemoveAudio();
  SoundItem* flat = sc->PlaySound("hero_atk");
  EXPECT_EQ(flat, item);
  EXPECT_EQ(flat->mAudio->player().spatialBlend(), 0.0f);
}

TEST_F(SoundFixture, MissingOrSilencedEffectsPlayNothing) {
  SoundController* sc = MakeController(3);
  EXPECT_EQ(sc->PlaySound("no_such_sound"), nullptr);
  EXPECT_EQ(sc->PlaySound3D("no_such_sound", {1, 2, 3}), nullptr);
  // A null clip is turned down in the same way as an unknown name, with a null result that callers
  // must be ready for.
  EXPECT_EQ(sc->PlaySound(engine::AudioClipPtr{}), nullptr);

  GameData::userData.isOffSound = true;
  // The saved flag says "off" and the controller's says "on"; this call carries the one over to
  // the other, inverted.
  sc->SettingSound();
  EXPECT_FALSE(sc->isSoundOn);
  EXPECT_EQ(sc->PlaySound("hero_atk"), nullptr);
  EXPECT_EQ(sc->PlaySound3D("hero_atk", {0, 0, 0}), nullptr);
  EXPECT_TRUE(sc->audioCaches.empty());  // not even looked up
  for (auto& ref : sc->soundItems) EXPECT_FALSE(ref->gameObject()->activeSelf());
}

TEST_F(SoundFixture, SwitchingSoundOffLetsPlayingEffectsFinish) {
  SoundController* sc = MakeController();
  SoundItem* item = sc->PlaySound("hero_die");  // 1.9 s
  ASSERT_NE(item, nullptr);
  GameData::userData.isOffSound = true;
  sc->SettingSound();
  // 0.1 s is far from the end of the 1.9 s clip, so if it had stopped by now, the switch would be
  // the cause. The switch holds back new requests only.
  Run(0.1f);
  EXPECT_TRUE(item->mAudio->isPlaying());
}

TEST_F(SoundFixture, OneManagerForTheWholeRun) {
  EXPECT_EQ(SoundController::Instance(), nullptr);
  SoundController* first = MakeController(2);
  EXPECT_EQ(SoundController::Instance(), first);
  // A Ref turns false once its object is destroyed, whereas a plain pointer would be left dangling
  // after the frames below.
  engine::Ref<SoundController> second(MakeController(2));
  Run(0.05f);
  EXPECT_FALSE(second);  // destroyed itself
  EXPECT_EQ(SoundController::Instance(), first);
  EXPECT_EQ(first->soundItems.size(), 2u);

  // It survives a scene change, with its pool.
  engine::Engine& e = engine::Engine::Instance();
  // The other scene builds nothing, so a controller found after the load can only be the one
  // carried over.
  e.RegisterScene("Other", [] {});
  engine::Ref<SoundController> kept(first);
  e.LoadScene("Other");
  Run(0.1f);
  ASSERT_TRUE(kept);
  EXPECT_EQ(SoundController::Instance(), first);
  for (auto& ref : first->soundItems) EXPECT_TRUE(ref);
}

TEST_F(SoundFixture, ABadPlayerTemplateFallsBackToAPlainOne) {
  engine::Engine& e = engine::Engine::Instance();
  engine::GameObject* go = engine::GameObject::Create("SoundController");
  // Starting the controller is what builds the pool, so the lifecycle is held back until the
  // player count and the bad prefab name are set. MakeController would activate it too early for
  // that.
  e.SuspendLifecycle(true);
  auto* sc = go->AddComponent<SoundController>();
  sc->numSoundInit = 2;
  sc->soundItemPrefab = "Prefabs/NoSuchSoundItem";
  e.SuspendLifecycle(false);
  e.ActivateTree(go);
  ASSERT_EQ(sc->soundItems.size(), 2u);
  EXPECT_NE(sc->PlaySound("hero_atk"), nullptr);
}

TEST_F(SoundFixture, AutoItemPlaysEachTimeItIsShownWhenSoundIsOn) {
  SoundController* sc = MakeController();
  engine::GameObject* fx = engine::GameObject::Create("FxRoll");
  auto* src = fx->AddComponent<engine::AudioSource>();
  // The clip is in place before the object is first shown again, since showing it is what starts
  // the sound.
  src->player().SetClip(sc->GetAudioByName("hero_roll"));
  fx->AddComponent<SoundAutoItem>();
  // The object starts out active, so it is hidden first to make the next line a real change from
  // hidden to shown.
  fx->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  fx->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  fx->SetActive(false);
  // The flag is set directly, without SettingSound, so the item must look at it each time it is
  // shown.
  sc->isSoundOn = false;
  fx->SetActive(true);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundFixture, AMissingNameIsReportedOnceNotOnEveryRequest) {
  SoundController* sc = MakeController();
  int warnings = 0;
  // Only warnings that name this clip's path are counted, so other log lines can't upset the
  // result.
  int sink = engine::log::AddSink([&](engine::log::Level level, const std::string& line) {
    if (level == engine::log::Level::Warn && line.find("Sounds/enemy_hurt_spear") != std::string::npos) ++warnings;
  });
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sc->PlaySound("enemy_hurt_spear"), nullptr);
  // The sink holds a reference to the local `warnings`, so it must be gone before the test
  // returns.
  engine::log::RemoveSink(sink);
  EXPECT_EQ(warnings, 1);
}

void RegisterAudioComponents();  // game/audio/Register.cpp

TEST_F(SoundFixture, BuiltFromSceneDataWithItsFields) {
  // The component types must be registered before the JSON is instantiated, as it refers to them
  // by name.
  RegisterAudioComponents();
  engine::Json scene = engine::Json::parse(R"({"name": "SoundController",
      "components": [{"type": "SoundController", "musicSource": "Music", "musicClipDefault": "bgm_lobby",
                      "numSoundInit": 3, "isMusicOn": false, "isSoundOn": true}],
      "children": [{"name": "Music", "components": [{"type": "AudioSource", "volume": 0.3}]}]})");
  engine::GameObject* go = engine::Prefab::InstantiateJson(scene);
  auto* sc = go->GetComponent<SoundController>();
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(SoundController::Instance(), sc);
  // In the data musicSource is just the string "Music"; it has to end up as the AudioSource on the
  // child of that name.
  EXPECT_EQ(sc->musicSource.get(), go->transform()->Find("Music")->gameObject()->GetComponent<engine::AudioSource>());
  ASSERT_NE(sc->musicClipDefault, nullptr);
  EXPECT_EQ(sc->musicClipDefault->name(), "bgm_lobby");
  EXPECT_EQ(sc->soundItems.size(), 3u);
  EXPECT_FALSE(sc->isMusicOn);
  // A missing track falls back to the default clip, and with music off that clip is set but not
  // started.
  sc->PlayMusic("no_such_track");
  EXPECT_EQ(Music(sc).clip(), sc->musicClipDefault);
  EXPECT_FALSE(Music(sc).IsPlaying());
}
