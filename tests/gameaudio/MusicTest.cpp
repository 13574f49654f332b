// Music: one track at a time, one-second fades out and in, the track to go back to, and the
// music switch.
#include "tests/gameaudio/SoundFixture.h"

TEST_F(SoundFixture, FirstTrackFadesInOverOneSecond) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_lobby");
  EXPECT_EQ(MusicName(sc), "bgm_lobby");
  EXPECT_TRUE(Music(sc).IsPlaying());
  EXPECT_TRUE(Music(sc).loop());
  EXPECT_FLOAT_EQ(Music(sc).volume(), 0.0f);
  Run(0.5f);
  EXPECT_NEAR(Music(sc).volume(), 0.5f, 0.06f);
  Run(0.55f);
  EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
  EXPECT_EQ(sc->lastMusicClip, nullptr);
}

TEST_F(SoundFixture, AskingForThePlayingTrackDoesNotRestartIt) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_lobby");
  Run(1.2f);
  auto clip = Music(sc).clip();
  EXPECT_NEAR(Music(sc).PlaybackTime(), 1.2, 0.03);
  sc->PlayMusic("bgm_lobby");
  Run(0.2f);
  // A restart would start the track over and drop the volume to 0 for a new fade.
  EXPECT_NEAR(Music(sc).PlaybackTime(), 1.4, 0.03);
  EXPECT_EQ(Music(sc).clip(), clip);
  EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
  EXPECT_EQ(engine::Tweens::CountOf(sc), 0);
  EXPECT_TRUE(Music(sc).IsPlaying());
}

TEST_F(SoundFixture, SwitchingTracksFadesOutThenInAndRemembersTheOldOne) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_lobby");
  Run(1.2f);
  auto lobby = Music(sc).clip();
  sc->PlayMusic("bgm_gameplay1");

  // First second: the lobby track fades out, still the one playing.
  float last = 1.0f;
  for (int i = 0; i < 19; ++i) {
    Run(0.05f);
    EXPECT_EQ(MusicName(sc), "bgm_lobby") << "at " << (i + 1) * 0.05f;
    EXPECT_LE(Music(sc).volume(), last);
    last = Music(sc).volume();
  }
  EXPECT_LT(last, 0.1f);
  Run(0.06f);
  // Then the battle track starts from silence and fades in over the next second.
  EXPECT_EQ(MusicName(sc), "bgm_gameplay1");
  EXPECT_TRUE(Music(sc).IsPlaying());
  EXPECT_LT(Music(sc).PlaybackTime(), 0.1);
  EXPECT_LT(Music(sc).volume(), 0.1f);
  EXPECT_EQ(sc->lastMusicClip, lobby);
  Run(0.5f);
  EXPECT_NEAR(Music(sc).volume(), 0.5f, 0.1f);
  Run(0.55f);
  EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
}

TEST_F(SoundFixture, GoingBackToTheRememberedTrackClearsIt) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_lobby");
  Run(1.2f);
  sc->PlayMusic("bgm_gameplay2");
  Run(2.2f);
  ASSERT_NE(sc->lastMusicClip, nullptr);
  sc->PlayMusicLast();
  Run(2.2f);
  EXPECT_EQ(MusicName(sc), "bgm_lobby");
  EXPECT_EQ(sc->lastMusicClip, nullptr);
  // With nothing remembered, going back does nothing.
  sc->PlayMusicLast();
  EXPECT_EQ(engine::Tweens::CountOf(sc), 0);

  // A third track keeps the first one remembered.
  sc->PlayMusic("bgm_gameplay1");
  Run(2.2f);
  sc->PlayMusic("bgm_gameplay3");
  Run(2.2f);
  EXPECT_EQ(MusicName(sc), "bgm_gameplay3");
  ASSERT_NE(sc->lastMusicClip, nullptr);
  EXPECT_EQ(sc->lastMusicClip->name(), "bgm_lobby");
}

TEST_F(SoundFixture, ANewRequestDuringAFadeReplacesThePendingOne) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_lobby");
  Run(1.2f);
  sc->PlayMusic("bgm_gameplay1");
  Run(0.5f);
  sc->PlayMusic("bgm_gameplay2");  // the lobby track is still in the player
  Run(2.2f);
  EXPECT_EQ(MusicName(sc), "bgm_gameplay2");
  EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
  ASSERT_NE(sc->lastMusicClip, nullptr);
  EXPECT_EQ(sc->lastMusicClip->name(), "bgm_lobby");
}

TEST_F(SoundFixture, AMissingTrackPlaysTheDefault) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_no_such_track");
  EXPECT_EQ(Music(sc).clip(), sc->musicClipDefault);
  EXPECT_TRUE(Music(sc).IsPlaying());
}

TEST_F(SoundFixture, WithMusicOffOnlyTheClipIsSetAndSwitchingOnFadesItIn) {
  GameData::userData.isOffMusic = true;  // a new player's default
  SoundController* sc = MakeController();
  sc->SettingSound();
  EXPECT_FALSE(sc->isMusicOn);
  EXPECT_TRUE(sc->isSoundOn);
  sc->PlayMusic("bgm_lobby");
  EXPECT_EQ(MusicName(sc), "bgm_lobby");
  EXPECT_FALSE(Music(sc).IsPlaying());
  Run(0.5f);
  EXPECT_FALSE(Music(sc).IsPlaying());
  // Another track while off: still only the clip changes, nothing is remembered.
  sc->PlayMusic("bgm_gameplay1");
  EXPECT_EQ(MusicName(sc), "bgm_gameplay1");
  EXPECT_EQ(sc->lastMusicClip, nullptr);

  GameData::userData.isOffMusic = false;
  sc->SettingSound();
  EXPECT_TRUE(Music(sc).IsPlaying());
  EXPECT_FLOAT_EQ(Music(sc).volume(), 0.0f);
  EXPECT_NEAR(Music(sc).PlaybackTime(), 0.0, 1e-6);  // from its beginning
  Run(0.5f);
  EXPECT_NEAR(Music(sc).volume(), 0.5f, 0.06f);
  Run(0.55f);
  EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
}

TEST_F(SoundFixture, SwitchingMusicOffSilencesAtOnceWithoutStopping) {
  GameData::userData.isOffMusic = false;
  SoundController* sc = MakeController();
  sc->SettingSound();
  sc->PlayMusic("bgm_lobby");
  Run(1.2f);
  GameData::userData.isOffMusic = true;
  sc->SettingSound();
  EXPECT_FLOAT_EQ(Music(sc).volume(), 0.0f);
  EXPECT_TRUE(Music(sc).IsPlaying());
  EXPECT_EQ(MusicName(sc), "bgm_lobby");
}

// Off in the middle of a fade stays off: neither a fade-in nor a track change's fade-out may
// set the volume again, and the track it was changing to is the one held for later.
TEST_F(SoundFixture, SwitchingMusicOffMidFadeStaysSilentAndKeepsTheNewTrack) {
  struct Case {
    const char* name;
    bool trackChange;  // the fade cut short is a change of track rather than a first fade-in
  };
  for (Case c : {Case{"fade-in", false}, Case{"track change", true}}) {
    SCOPED_TRACE(c.name);
    GameData::userData.isOffMusic = false;
    SoundController* sc = MakeController();
    sc->SettingSound();
    sc->PlayMusic("bgm_lobby");
    if (c.trackChange) {
      Run(1.2f);
      sc->PlayMusic("bgm_gameplay1");
    }
    Run(0.4f);
    GameData::userData.isOffMusic = true;
    sc->SettingSound();
    for (int i = 0; i < 40; ++i) {
      Run(0.05f);
      ASSERT_FLOAT_EQ(Music(sc).volume(), 0.0f) << "at " << (i + 1) * 0.05f << " s after switching off";
    }
    EXPECT_EQ(MusicName(sc), c.trackChange ? "bgm_gameplay1" : "bgm_lobby");
    GameData::userData.isOffMusic = false;
    sc->SettingSound();
    Run(1.05f);
    EXPECT_TRUE(Music(sc).IsPlaying());
    EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
    EXPECT_EQ(MusicName(sc), c.trackChange ? "bgm_gameplay1" : "bgm_lobby");
    engine::Engine::Instance().Reset();
  }
}

TEST_F(SoundFixture, FadesRunWhileTheGameIsPaused) {
  // The settings popup pauses the battle; its music switch must still be heard.
  SoundController* sc = MakeController();
  engine::Time::timeScale = 0.0f;
  sc->PlayMusic("bgm_lobby");
  Run(1.1f);
  EXPECT_FLOAT_EQ(Music(sc).volume(), 1.0f);
}

TEST_F(SoundFixture, StopMusicFadesOutThenStopsAndCallsBack) {
  SoundController* sc = MakeController();
  sc->PlayMusic("bgm_lobby");
  Run(1.2f);
  int done = 0;
  sc->StopMusic([&] { ++done; });
  Run(0.5f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(Music(sc).IsPlaying());
  Run(0.55f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Music(sc).IsPlaying());
  EXPECT_FLOAT_EQ(Music(sc).volume(), 0.0f);

  sc->isMusicOn = false;
  sc->StopMusic([&] { ++done; });
  EXPECT_EQ(done, 2);  // at once when music is off
}
