// The mixed output of the running game: silence on a new save, the music switch acting from
// the frame it is tapped, and a busy battle that never reaches full scale.
#include "tests/mix/MixWorld.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/bot/Autoplay.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UISetting.h"

namespace {

constexpr double kSilentDb = -80.0;
constexpr double kLatency = 0.1;  // seconds the driver may still be mixing the old settings

UISetting* Settings() {
  auto* s = engine::Engine::Instance().FindObjectOfType<UISetting>();
  return s && s->gameObject()->activeInHierarchy() ? s : nullptr;
}

}  // namespace

struct MixInGame : MixWorld {
  HomeManager* Lobby() {
    EXPECT_TRUE(RunUntil([] { return HomeManager::Instance && engine::Engine::Instance().activeSceneName() == "Game"; },
                         15.0));
    Run(0.5);  // the lobby settles (its music request is made when it starts)
    return HomeManager::Instance.get();
  }
  UISetting* OpenSettings(HomeManager* home) {
    EXPECT_TRUE(Tap(home->btSetting->gameObject()));
    EXPECT_TRUE(RunUntil([] { return Settings() != nullptr; }, 3.0));
    Run(0.6);  // the popup's opening animation
    return Settings();
  }
  // Taps the music switch and waits for the record to change; returns the mark of that frame.
  std::size_t TapMusic(UISetting* s, bool expectOff) {
    EXPECT_TRUE(Tap(s->togleMusic->gameObject()));
    EXPECT_TRUE(RunUntil([&] { return GameData::userData.isOffMusic == expectOff; }, 1.0));
    return Mark();
  }
};

TEST_F(MixInGame, NewSaveIsSilentAndTheMusicSwitchActsFromTheFrameItIsTapped) {
  HomeManager* home = Lobby();
  ASSERT_TRUE(home);
  ASSERT_TRUE(GameData::userData.isOffMusic) << "a new record starts with music off";
  const std::size_t a = Mark();
  Run(2.5);  // longer than a fade-in: a fade left running would be heard by now
  Levels lobby = Measure(a, Mark());
  ASSERT_GT(lobby.samples, 44100 * 2 * 2);
  EXPECT_LT(lobby.PeakDb(), kSilentDb) << "the lobby of a new save is not silent";

  UISetting* s = OpenSettings(home);
  ASSERT_TRUE(s);
  // On: the lobby track fades in.
  const std::size_t on = TapMusic(s, false);
  Run(0.5);
  const std::size_t midFade = Mark();
  Levels fading = Measure(on + Seconds(kLatency), midFade);
  EXPECT_GT(fading.PeakDb(), -40.0) << "music switched on is not heard";
  // Off in the middle of the fade: silence from then on, the fade does not bring it back.
  const std::size_t off = TapMusic(s, true);
  Run(1.6);
  Levels afterOff = Measure(off + Seconds(kLatency), Mark());
  EXPECT_LT(afterOff.PeakDb(), kSilentDb) << "music switched off mid-fade is still heard";
  // On again: it fades in from silence to full.
  const std::size_t again = TapMusic(s, false);
  Run(2.0);
  const std::size_t end = Mark();
  Levels early = Measure(again + Seconds(kLatency), again + Seconds(0.35));
  Levels full = Measure(end - Seconds(0.6), end);
  EXPECT_GT(full.rms, early.rms * 1.5) << "no fade-in after switching on again";
  EXPECT_GT(full.PeakDb(), -20.0);
  std::printf("lobby %.1f dBFS, fading %.1f dBFS, after off %.1f dBFS, full %.1f dBFS\n", lobby.PeakDb(),
              fading.PeakDb(), afterOff.PeakDb(), full.PeakDb());
}

TEST_F(MixInGame, AMinuteOfBusyBattleWithMusicStaysBelowFullScale) {
  HomeManager* home = Lobby();
  ASSERT_TRUE(home);
  UISetting* s = OpenSettings(home);
  ASSERT_TRUE(s);
  TapMusic(s, false);
  Tap(s->btClose->gameObject());
  Run(1.0);
  ASSERT_FALSE(Settings());

  engine::MasterBus::ResetStats();
  const std::size_t from = Mark();
  const double battleEnd = engine::Time::unscaledTime + 60.0;
  AutoplayOptions o;
  o.stageFrom = 8;
  o.stageTo = 30;
  o.maxAttemptsPerStage = 1;
  o.policy.buyUpgrades = false;
  o.dt = 1.f / 60.f;
  UserData& u = GameData::userData;  // a hero who keeps fighting rather than falling at once
  u.levelAtkDamage = u.levelHp = 12;
  u.levelAtkSpeed = u.levelCrit = 6;
  const auto wallStart = std::chrono::steady_clock::now();
  const double gameStart = engine::Time::unscaledTime;
  o.afterFrame = [&] {
    std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(engine::Time::unscaledTime - gameStart));
    return engine::Time::unscaledTime < battleEnd;
  };
  PlayStages(o);
  const std::size_t to = Mark();
  Levels mix = Measure(from, to);
  const engine::MasterBusStats bus = engine::MasterBus::Stats();
  ASSERT_GT(mix.samples, 44100 * 2 * 55);
  EXPECT_EQ(mix.clipped, 0);
  EXPECT_LT(mix.peak, 32767.0 / 32768.0);
  EXPECT_EQ(bus.saturatedIn, 0) << "the channels' sum reached full scale before the limiter";
  // Still a full mix, not one turned down until nothing can clip.
  EXPECT_GT(mix.PeakDb(), -6.0);
  EXPECT_GT(mix.rms, 0.03);
  std::printf("60 s of battle: peak %.2f dBFS, rms %.1f dBFS, channel sum peak %.2f dBFS, limiter down to %.2f dB\n",
              mix.PeakDb(), 20 * std::log10(std::max(mix.rms, 1e-9)), 20 * std::log10(std::max<double>(bus.peakIn, 1e-9)),
              20 * std::log10(std::max<double>(bus.minGain, 1e-9)));
}
