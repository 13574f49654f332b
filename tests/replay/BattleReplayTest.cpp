// Battles recorded as the game records them and played back in a fresh world: a bot on every
// boss stage, a person's taps, swipes, holds and revive video, a run in a window, and the
// battle kept by a bug report.
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>

#include "ReplayWorld.h"
#include "engine/io/Resources.h"
#include "engine/render/Window.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "game/battle/GamePlayController.h"
#include "game/bot/Autoplay.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/PointerDriver.h"
#include "game/hero/HandAction.h"
#include "game/hero/Hero.h"
#include "game/core/ReplayTags.h"
#include "game/services/DesktopAdNetwork.h"

namespace {

bool InBattle() { return GamePlayController::_state == GameState::PLAYING; }

// The record a battle at this stage starts from, set before the battle's scene is built.
void StartAt(GameData* hub, int stage) {
  UserData& u = GameData::userData;
  u.levelAtkDamage = u.levelHp = 1 + stage;
  u.levelAtkSpeed = u.levelCrit = 1 + stage / 2;
  u.levelCampaginComplete = stage - 1;
  hub->isTutorial = stage == 1;
  GameData::SaveDataUser();
}

uint64_t FileSize(const std::string& p) { return std::filesystem::file_size(p); }

// Short videos that close by themselves once watched, as the bot's runs have them.
void PatientViewer() {
  Vantor::DesktopAdNetwork::settings.autoClose = true;
  Vantor::DesktopAdNetwork::settings.rewardedSeconds = 1.f;
}

// A person's hand on an ad card: a video once it has rewarded, an interstitial once it may
// be closed, with the back key. True while a card is on screen.
bool CloseVideoOnceWatched() {
  auto* net = Vantor::DesktopAdNetwork::Existing();
  if (!net || !net->showing()) return false;
  const bool done = net->showingKind() == Vantor::AdKind::Rewarded
                        ? net->shownFor() >= Vantor::DesktopAdNetwork::settings.rewardedSeconds + 0.2f
                        : net->CanClose();
  if (done) {
    engine::Input::PushKey({engine::Key::Back, true});
    engine::Input::PushKey({engine::Key::Back, false});
  }
  return true;
}

}  // namespace

TEST_F(ReplayWorld, ABotBattleOnEveryBossStageReplaysWithTheSameDigests) {
  PatientViewer();
  for (int stage : {10, 20, 30, 40}) {
    SCOPED_TRACE(stage);
    const std::string name = "boss" + std::to_string(stage);
    BootRecording(name, 300 + stage);
    GameData* hub = UpToTheHub();
    ASSERT_NE(hub, nullptr);
    StartAt(hub, stage);
    AutoplayOptions o;
    o.stageFrom = o.stageTo = stage;
    o.maxAttemptsPerStage = 1;
    o.policy.buyUpgrades = false;
    AutoplayReport r = PlayStages(o);
    ASSERT_EQ(r.stages.size(), 1u);
    EXPECT_NE(r.stages[0].result, "unfinished");
    const std::string file = dir + "/" + name + ".tsr";
    Shutdown();
    ASSERT_TRUE(std::filesystem::exists(file));

    std::string text;
    auto result = Replay(file, dir + "/replay-" + name, &text);
    EXPECT_TRUE(result.ok) << text << " " << result.message;
    std::printf("stage %d: %s in %.1f s; %s, %llu bytes\n", stage, r.stages[0].result.c_str(), r.stages[0].gameTime,
                text.c_str(), static_cast<unsigned long long>(FileSize(file)));
  }
}

// Through engine input only: taps, swipes and a hold on the pad, then the hero falls and
// the revive video is watched to its reward and closed with the back key.
TEST_F(ReplayWorld, APersonsTapsSwipesHoldsAndReviveVideoReplay) {
  BootRecording("person", 21);
  GameData* hub = UpToTheHub();
  ASSERT_NE(hub, nullptr);
  StartAt(hub, 3);
  Vantor::DesktopAdNetwork::settings.autoClose = false;
  Vantor::DesktopAdNetwork::settings.rewardedSeconds = 1.f;

  auto& eng = engine::Engine::Instance();
  const float dt = 1.f / 30.f;
  AutoplayBot screens;  // presses the lobby's and the offers' buttons; does not fight
  screens.policy.fight = false;
  screens.policy.buyUpgrades = false;
  screens.policy.takePowerUps = false;
  for (int i = 0; i < 30 * 60 && eng.activeSceneName() != "Game"; ++i) eng.Tick(dt);
  // In the lobby the window loses focus and the app goes to the background for a moment.
  eng.SendApplicationFocus(false);
  eng.SendApplicationPause(true);
  eng.Tick(dt);
  eng.SendApplicationPause(false);
  eng.SendApplicationFocus(true);
  for (int i = 0; i < 30 * 60 && !(InBattle() && HandAction::instance && HandAction::instance->isEnable); ++i) {
    if (!CloseVideoOnceWatched()) screens.Frame();
    eng.Tick(dt);
  }
  ASSERT_TRUE(InBattle());
  std::map<HandAction::HAction, int> gestures;
  HandAction::instance->OnHandActionCallback.AddListener([&](HandAction::HAction a) { ++gestures[a]; });

  const glm::vec2 pad(engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.4f);
  PointerDriver finger;
  auto play = [&](int idleFrames) {
    while (!finger.idle()) {
      finger.Flush();
      eng.Tick(dt);
    }
    for (int i = 0; i < idleFrames; ++i) eng.Tick(dt);
  };
  for (int i = 0; i < 3; ++i) finger.Tap(pad), play(12);
  for (auto s : {PointerDriver::Swipe::Left, PointerDriver::Swipe::Right, PointerDriver::Swipe::Up,
                 PointerDriver::Swipe::Down}) {
    finger.SwipeFrom(pad, s, 220.f);
    play(15);
  }
  const int clicksBeforeHold = gestures[HandAction::HAction::Click];
  engine::Input::PushPointer({engine::PointerPhase::Down, pad, 0});
  for (int i = 0; i < 45; ++i) eng.Tick(dt);  // a second and a half held still
  engine::Input::PushPointer({engine::PointerPhase::Up, pad, 0});
  play(5);
  EXPECT_GE(gestures[HandAction::HAction::Click] - clicksBeforeHold, 3) << "a hold is a stream of clicks";
  EXPECT_GE(gestures[HandAction::HAction::Left], 1);
  EXPECT_GE(gestures[HandAction::HAction::Right], 1);
  EXPECT_GE(gestures[HandAction::HAction::Up] + gestures[HandAction::HAction::Down], 1);

  // Standing still until the hero falls; the revive offer's video is watched and closed.
  bool watched = false, revived = false;
  const int sceneLoads = eng.sceneLoadCount();
  for (int i = 0; i < 30 * 400 && eng.sceneLoadCount() == sceneLoads; ++i) {
    auto* net = Vantor::DesktopAdNetwork::Existing();
    const bool video = net && net->showing() && net->showingKind() == Vantor::AdKind::Rewarded;
    if (CloseVideoOnceWatched()) watched = watched || (video && InBattle());
    else screens.Frame();
    eng.Tick(dt);
    if (auto* h = eng.FindObjectOfType<Hero>()) revived = revived || h->isRevived;
  }
  EXPECT_TRUE(watched);
  EXPECT_TRUE(revived);
  ASSERT_NE(eng.sceneLoadCount(), sceneLoads) << "the battle ended with the reload to the home screen";
  const std::string file = dir + "/person.tsr";
  Shutdown();
  ASSERT_TRUE(std::filesystem::exists(file));

  engine::replay::ReplayData data;
  std::string error;
  ASSERT_TRUE(BattleReplay::Load(file, data, error)) << error;
  int answersClosed = 0, pointerEvents = 0, appEvents = 0;
  for (const auto& f : data.frames) {
    pointerEvents += static_cast<int>(f.pointers.size());
    appEvents += static_cast<int>(f.appEvents.size());
    for (const auto& a : f.answers) answersClosed += a.tag == ReplayTag::kRewardedClosed && a.value == 1;
  }
  EXPECT_EQ(answersClosed, 2) << "the weapon's video and the revive's, one recorded answer each";
  EXPECT_GT(pointerEvents, 20);
  EXPECT_EQ(appEvents, 4) << "focus lost, paused, resumed, focus back";
  std::string text;
  auto result = Replay(file, dir + "/replay-person", &text);
  EXPECT_TRUE(result.ok) << text;
  std::printf("%s, %llu bytes\n", text.c_str(), static_cast<unsigned long long>(FileSize(file)));
}

// In a window (offscreen GL), at the frame times of the real clock, not headless: replayed
// headless with the same digests.
TEST_F(ReplayWorld, ABattleRecordedInAWindowReplaysHeadless) {
  PatientViewer();
  BootRecording("window", 5, /*headless=*/false);
  engine::render::Window window;
  engine::render::WindowOptions wo;
  wo.headless = true;  // offscreen: no display needed, real GL
  if (!window.Create(wo)) GTEST_SKIP() << "no offscreen GL on this machine";
  GameData* hub = UpToTheHub();
  ASSERT_NE(hub, nullptr);
  StartAt(hub, 4);
  auto& eng = engine::Engine::Instance();
  AutoplayBot bot;
  bot.policy.buyUpgrades = false;
  window.PaceFrame(0);
  std::map<float, int> frameTimes;
  double battleSeconds = 0;
  // Bounded by the wall clock, not by a count of frames: unpaced frames of a quick machine
  // last under a millisecond, and a frame budget then ran out before 12 s of battle.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while (battleSeconds < 12.0 && std::chrono::steady_clock::now() < giveUp) {
    window.PollEvents();
    bot.Frame();
    const float dt = window.PaceFrame(0);  // what the clock says, as the windowed game runs
    ++frameTimes[dt];
    eng.Tick(dt);
    window.Present();
    if (InBattle()) battleSeconds += dt;
  }
  ASSERT_GE(battleSeconds, 12.0);
  EXPECT_GT(frameTimes.size(), 5u) << "the frame times vary as a window's do";
  const std::string file = dir + "/window.tsr";
  Shutdown();  // mid-battle: the recording so far is written
  window.Destroy();
  ASSERT_TRUE(std::filesystem::exists(file));

  engine::replay::ReplayData data;
  std::string error;
  ASSERT_TRUE(BattleReplay::Load(file, data, error)) << error;
  EXPECT_FALSE(data.header["headless"].get<bool>());
  std::string text;
  auto result = Replay(file, dir + "/replay-window", &text);
  EXPECT_TRUE(result.ok) << text;
  std::printf("%s\n", text.c_str());
}

namespace {
// Fails in its Update as a component with a bug does; kept across scenes, so it is not part of
// the battle's world.
struct FailingComponent : engine::Component {
  void Update() override { throw std::runtime_error("the test's component failed"); }
};
}  // namespace

TEST_F(ReplayWorld, AnExceptionKeepsTheBattleSoFarAndTheLogAsABugReport) {
  PatientViewer();
  std::string error;
  BootConfig c = Config(dir + "/save", 9);
  c.logToFile = true;
  ASSERT_TRUE(Boot(c, error)) << error;
  RecordOptions r;
  r.saveDir = dir + "/save";
  BattleRecorder::Instance().Install(r);
  GameData* hub = UpToTheHub();
  ASSERT_NE(hub, nullptr);
  StartAt(hub, 2);
  auto& eng = engine::Engine::Instance();
  AutoplayBot bot;
  bot.policy.buyUpgrades = false;
  for (int i = 0; i < 30 * 60 && !InBattle(); ++i) bot.Frame(), eng.Tick(1.f / 30.f);
  for (int i = 0; i < 30 * 5; ++i) bot.Frame(), eng.Tick(1.f / 30.f);
  ASSERT_TRUE(InBattle());
  auto* go = engine::GameObject::Create("Failing");
  engine::GameObject::DontDestroyOnLoad(go);
  go->AddComponent<FailingComponent>();
  for (int i = 0; i < 30; ++i) bot.Frame(), eng.Tick(1.f / 30.f);

  std::vector<std::filesystem::path> reports;
  for (auto& e : std::filesystem::directory_iterator(dir + "/save/bug-reports"))
    if (e.is_directory()) reports.push_back(e.path());
  ASSERT_EQ(reports.size(), 1u) << "one report per battle, however often the component fails";
  const auto report = reports[0];
  EXPECT_TRUE(std::filesystem::exists(report / "turnstrike.log"));
  std::ifstream log(dir + "/save/turnstrike.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("bug report: the battle so far and the log are kept in " + report.string()), std::string::npos);
  Shutdown();

  engine::replay::ReplayData data;
  ASSERT_TRUE(BattleReplay::Load((report / "replay.tsr").string(), data, error)) << error;
  EXPECT_FALSE(data.complete);
  EXPECT_EQ(data.header.value("stage", 0), 2);
  std::string described;
  auto result = Replay((report / "replay.tsr").string(), dir + "/replay", &described);
  EXPECT_TRUE(result.ok) << described;
  std::printf("%s\n", described.c_str());
}

// A crash (a fatal signal) in a child process: the battle so far and the log are kept.
TEST_F(ReplayWorld, AFatalSignalKeepsTheBattleSoFarAndTheLog) {
  const std::string save = dir + "/save";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PatientViewer();
    std::string error;
    BootConfig c = Config(save, 11);
    c.logToFile = true;
    if (!Boot(c, error)) _exit(3);
    RecordOptions r;
    r.saveDir = save;
    BattleRecorder::Instance().Install(r);
    GameData* hub = UpToTheHub();
    if (!hub) _exit(4);
    StartAt(hub, 2);
    AutoplayBot bot;
    bot.policy.buyUpgrades = false;
    auto& eng = engine::Engine::Instance();
    for (int i = 0; i < 30 * 60 && !InBattle(); ++i) bot.Frame(), eng.Tick(1.f / 30.f);
    if (!InBattle()) _exit(6);
    for (int i = 0; i < 30 * 5; ++i) bot.Frame(), eng.Tick(1.f / 30.f);
    // A real fault, as a bug would make one: a write through a null pointer.
    volatile uintptr_t address = 0;
    *reinterpret_cast<volatile int*>(address) = 1;
    _exit(5);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  std::vector<std::filesystem::path> reports;
  for (auto& e : std::filesystem::directory_iterator(save + "/bug-reports"))
    if (e.is_directory()) reports.push_back(e.path());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(reports[0] / "turnstrike.log"));
  std::ifstream log(save + "/turnstrike.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("fatal signal: the battle so far and the log are kept in " + reports[0].string()),
            std::string::npos);
  engine::replay::ReplayData data;
  std::string error;
  engine::Resources::SetRoots(DefaultDataDirs());
  ASSERT_TRUE(BattleReplay::Load((reports[0] / "replay.tsr").string(), data, error)) << error;
  EXPECT_FALSE(data.complete);
  EXPECT_EQ(data.header.value("stage", 0), 2);
  std::string described;
  auto result = Replay((reports[0] / "replay.tsr").string(), dir + "/replay", &described);
  EXPECT_TRUE(result.ok) << described;
  std::printf("%s\n", described.c_str());
}
