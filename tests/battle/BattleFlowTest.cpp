// One battle: start, stages by number, the win, the revive routing, the power-up and
// interstitial pacing, and the tutorial of the first battle.
#include "BattleTestUtil.h"

namespace {

// Begins with one battle built and opened but not started. The tests then drive it by hand: Start
// begins a stage, KillAll followed by FindTarget moves to the next turn, Frames lets time pass at
// 0.1 s a tick, and results are read from rec and the controller's fields.
struct BattleFlowTest : BattleTest {
  void SetUp() override {
    BattleTest::SetUp();
    MakeBattle();
  }
  // The frame after Destroy lets the old battle go before the new one is made. rec, with its
  // tuning and flags, carries over, which is why the loops below clear the counters they check.
  void NewBattle() {
    engine::GameObject::Destroy(game->gameObject());
    Frames(1);
    MakeBattle();
  }
  // Raises the death event without touching a monster, so a test can trigger the offer check while
  // the turn stays as it is.
  int PostDeath() {
    EventDispatcherExtension::PostEvent(game, EventID::MONSTER_DEAD);
    return 0;
  }
};

TEST_F(BattleFlowTest, SceneOpenAndStartCallTheirPartners) {
  EXPECT_EQ(rec.Count("camera"), 1);
  EXPECT_EQ(rec.Count("sound"), 1);
  EXPECT_EQ(rec.Count("banner 1"), 1) << "bottom banner at completed stages + 1";
  int playGame = 0;
  EventDispatcher::Instance()->RegisterListener(
      EventID::PLAY_GAME, EventListener(game, "t", [&](engine::Component*, const void*) { ++playGame; }));
  // The hero is created before the first turn, and its first search finds turn 0's monsters.
  recorder.onInitHero = [this] { EXPECT_TRUE(spawner->monsters.empty()); };
  // Four completed stages means stage 5 is played. GameStart itself makes the hero, brings in turn
  // 0 and runs one target search, so the checks below need no FindTarget.
  Start(4);
  EXPECT_EQ(game->idStageLoad, 5);
  EXPECT_EQ(rec.heroInits, 1);
  EXPECT_EQ(rec.targetSearches, 1);
  EXPECT_EQ(GamePlayController::_state, GameState::PLAYING);
  EXPECT_EQ(playGame, 1);
  EXPECT_EQ(rec.Count("stage 5"), 1);
  EXPECT_EQ(rec.Count("music"), 1);
  EXPECT_EQ(rec.Count("log play 5"), 1);
  EXPECT_EQ(Live().size(), game->_stage->turns[0]->monsters.size());
  // _state is static and would outlive the controller, so switching the object off has to move it
  // out of PLAYING.
  game->gameObject()->SetActive(false);
  EXPECT_EQ(GamePlayController::_state, GameState::GAMEOVER);
}

TEST_F(BattleFlowTest, StagesTenTwentyAndThirtyAreBossStages) {
  struct Case {
    int stage;
    bool boss;
    bool handMade;
  };
  // Stage 21 comes right after a boss stage, so an off-by-one in the stage number would show
  // there.
  for (Case c : {Case{10, true, true}, Case{20, true, true}, Case{30, true, false}, Case{21, false, false},
                 Case{7, false, true}}) {
    NewBattle();
    Start(c.stage - 1);
    EXPECT_EQ(game->isStageBoss, c.boss) << c.stage;
    if (c.handMade) EXPECT_EQ(game->_stage, StageData::LoadAsset(c.stage)) << "the asset of number " << c.stage;
    if (c.stage == 30) {
      ASSERT_EQ(game->_stage->turns.size(), 1u);
      EXPECT_EQ(ToInt(game->_stage->turns[0]->monsters[0].id), 102) << "the third boss of the rotation";
      EXPECT_EQ(Live().size(), 1u);
    }
  }
}

TEST_F(BattleFlowTest, TheWinSetsTheCompletedCountOnceSavesAndOpensTheEndScreen) {
  Start(2);
  WinStage();
  ASSERT_TRUE(game->isEndgame);
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 3);
  EXPECT_EQ(wins, 1);
  // Already in the store, before any other save.
  auto stored = engine::Json::parse(engine::SettingsStore::Main().GetString(GameData::DATA_USER_KEY, "{}"));
  // The default of -1 makes a missing key fail the check instead of passing as a count.
  EXPECT_EQ(stored.value("levelCampaginComplete", -1), 3);

  int turn = game->turnCount;
  size_t monsters = spawner->monsters.size();
  // 9 is a marker: counting the win again would turn it into 10, and setting it from the stage
  // number would turn it into 3.
  GameData::userData.levelCampaginComplete = 9;
  game->SpwanMonsterNext();
  FindTarget();
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 9) << "a second call after the win does nothing";
  EXPECT_EQ(game->turnCount, turn);
  EXPECT_EQ(spawner->monsters.size(), monsters);
  EXPECT_EQ(wins, 1);
  // Back to the real count before the end screen opens. The recorder works out the gold when
  // asked, so a 9 left here could pay 1900 instead of 1300.
  GameData::userData.levelCampaginComplete = 3;

  // 19 ticks are 1.9 s and two more make 2.1 s, which brackets the two-second delay without
  // relying on an exact float sum.
  Frames(19);
  EXPECT_TRUE(rec.endgames.empty()) << "two seconds later";
  Frames(2);
  ASSERT_EQ(rec.endgames.size(), 1u);
  EXPECT_TRUE(rec.endgames[0].first);
  EXPECT_EQ(rec.endgames[0].second, 1300) << "the reward of the new completed count";
}

TEST_F(BattleFlowTest, RefusingTheRevivePaysTheLossFromTheUnchangedCount) {
  Start(4);
  game->RequestRevive();
  EXPECT_EQ(rec.revives, 1);
  // A refusal opens the end screen within the call, with no frames needed. The gold is 1000 + 100
  // * 4 = 1400, since a loss does not raise the count.
  game->ReviveHero(false);
  ASSERT_EQ(rec.endgames.size(), 1u);
  EXPECT_FALSE(rec.endgames[0].first);
  EXPECT_EQ(rec.endgames[0].second, 1400);
  EXPECT_EQ(GameData::userData.levelCampaginComplete, 4);
  EXPECT_FALSE(game->isEndgame);
  // A loss leaves isEndgame false, so a later acceptance still reaches the hero, and it adds no
  // second end screen.
  game->ReviveHero(true);
  EXPECT_EQ(rec.Count("revive hero"), 1);
  EXPECT_EQ(rec.endgames.size(), 1u);
}

TEST_F(BattleFlowTest, NoInterstitialDuringTheTutorialOrAfterTheWin) {
  // With the first level at 1 and a one-second limit, stage 1 would qualify, which leaves the
  // tutorial flag as the reason for the silence.
  rec.tuning.minLevelInGameInter = 1;
  rec.tuning.maxTimeInGameInter = 1.f;
  rec.tutorial = true;
  Start(0);
  Frames(30);
  EXPECT_TRUE(rec.interstitials.empty());
  EXPECT_EQ(game->timeCountInter, 0.f) << "the timer does not run in the tutorial";

  NewBattle();
  rec.tutorial = false;
  Start(4);
  Frames(11);
  ASSERT_EQ(rec.interstitials.size(), 1u);
  EXPECT_EQ(rec.interstitials[0], (std::pair<int, std::string>{4, "Game_GamePlay_AutoShow"}))
      << "level = completed stages, without + 1";
  rec.heroDead = true;
  float t = game->timeCountInter;
  Frames(20);
  EXPECT_EQ(game->timeCountInter, t) << "nor while the hero is dead";
  rec.heroDead = false;
  WinStage();
  Frames(30);
  EXPECT_EQ(rec.interstitials.size(), 1u);

  // Gates: switched off, or a stage below the first one with interstitials.
  for (auto [enable, minLevel] : {std::pair{false, 1}, std::pair{true, 9}}) {
    // Both cases run 3 s against the one-second limit still set above, so time is not what blocks
    // them. Stage 5 passes a minimum of 1 but is stopped by the switch; with the switch on, a
    // minimum of 9 stops it.
    NewBattle();
    rec.interstitials.clear();
    rec.tuning.enableInGameInter = enable;
    rec.tuning.minLevelInGameInter = minLevel;
    Start(4);
    Frames(30);
    EXPECT_TRUE(rec.interstitials.empty());
  }
}

TEST_F(BattleFlowTest, ByTimeTheOfferComesAtTheFirstDeathAfterTheDelay) {
  rec.tuning.maxTimeShowBonus = 2.f;
  Start(2);  // stage 3; offers from stage 2 on
  Frames(10);
  PostDeath();
  EXPECT_FALSE(game->bonusShowing) << "one second of battle is not enough";
  // The total is now 2.1 s, past the two-second limit, yet nothing shows until the next death
  // event.
  Frames(11);
  EXPECT_FALSE(game->bonusShowing) << "the timer is checked at deaths only";
  PostDeath();
  EXPECT_TRUE(game->bonusShowing);
  float t = game->timeCountBonus;
  // 0.9 s and then 1.1 s after the effect began: the offer opens between the two, and the timer
  // must hold still meanwhile.
  Frames(9);
  EXPECT_EQ(game->timeCountBonus, t) << "the timer stops while an offer is pending";
  EXPECT_EQ(rec.powerUpOffers, 0);
  Frames(2);
  EXPECT_EQ(rec.powerUpOffers, 1) << "one second after the effect";
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  PowerUpData data;
  data.id = PowerUpID::HP;
  game->AddBonusPowerUp(&data);
  EXPECT_EQ(engine::Time::timeScale, 1.f);
  EXPECT_EQ(game->timeCountBonus, 0.f);
  EXPECT_FALSE(game->bonusShowing);
  ASSERT_EQ(rec.powerUps.size(), 1u);
  EXPECT_EQ(rec.powerUps[0].id, PowerUpID::HP);
  game->AddBonusPowerUp(nullptr);
  EXPECT_EQ(rec.powerUps.size(), 1u) << "declining only resumes the battle";

  // Manual mode: the power-up button instead of the offer.
  rec.tuning.enableAutoOpenBonus = false;
  // Closing the offer put the timer back to 0, so a full new period of 2.1 s has to pass before a
  // death counts again.
  Frames(21);
  PostDeath();
  Frames(11);
  EXPECT_EQ(rec.powerUpButtons, 1);
  EXPECT_EQ(rec.powerUpOffers, 1);
}

TEST_F(BattleFlowTest, EachTurnModeOffersAfterEveryNewTurnAndIgnoresDeaths) {
  rec.tuning.enableShowBonusEachTurn = true;
  rec.tuning.maxTimeShowBonus = 0.5f;
  Start(2);
  Frames(10);
  PostDeath();
  EXPECT_FALSE(game->bonusShowing) << "a death does not check the timer in this mode";
  // The one second already played exceeds the 0.5 s limit, so the new turn finds the timer due at
  // once.
  KillAll();
  FindTarget();
  ASSERT_EQ(game->turnCount, 1);
  EXPECT_TRUE(game->bonusShowing);
  Frames(11);
  EXPECT_EQ(rec.powerUpOffers, 1);
}

TEST_F(BattleFlowTest, NoOfferBeforeTheFirstOfferStageInTheTutorialOrForADeadHero) {
  rec.tuning.maxTimeShowBonus = 1.f;
  Start(0);  // stage 1, below minLevelShowBonus 2 (tutorial off here)
  Frames(30);
  EXPECT_EQ(game->timeCountBonus, 0.f) << "counted only from minLevelShowBonus on";

  NewBattle();
  Start(5);
  // 2 s against a limit of 1 s: the offer is already due. Each flag is raised just around one
  // death, so each refusal has a single cause, and the last death proves that the timer was ready.
  Frames(20);
  rec.tutorial = true;
  PostDeath();
  rec.tutorial = false;
  rec.heroDead = true;
  PostDeath();
  EXPECT_FALSE(game->bonusShowing);
  rec.heroDead = false;
  PostDeath();
  EXPECT_TRUE(game->bonusShowing);
}

TEST_F(BattleFlowTest, BossStagesCheckTheOfferTimerEveryFrame) {
  for (bool eachTurn : {false, true}) {
    NewBattle();
    // The record outlives NewBattle, so without this the second pass would start with the first
    // pass's offer counted.
    rec.powerUpOffers = 0;
    rec.tuning.maxTimeShowBonus = 1.f;
    rec.tuning.enableShowBonusEachTurn = eachTurn;
    Start(9);
    Frames(9);
    EXPECT_FALSE(game->bonusShowing) << eachTurn;
    Frames(2);
    EXPECT_TRUE(game->bonusShowing) << "no death needed on a boss stage";
    Frames(10);
    ASSERT_EQ(rec.powerUpOffers, 1);
    // Declining resets the timer too: 0.5 s later nothing is due, and at 1.1 s the next offer
    // shows.
    game->AddBonusPowerUp(nullptr);
    Frames(5);
    EXPECT_FALSE(game->bonusShowing) << "the next offer waits for the timer, each-turn mode or not";
    Frames(6);
    EXPECT_TRUE(game->bonusShowing);
  }
}

TEST_F(BattleFlowTest, TheFirstBattleTeachesAttackThenMove) {
  rec.tutorial = true;
  Start(0);
  EXPECT_TRUE(rec.tutAll);
  EXPECT_TRUE(rec.tutAttack);
  EXPECT_FALSE(rec.tutStart) << "no start hint in the tutorial";
  // Index 0 reports the attack step and 1 the move step. A report for the step that is not showing
  // is ignored.
  game->DoneTutIndex(1);
  EXPECT_TRUE(rec.tutAttack) << "moving does not end the attack step";
  game->DoneTutIndex(0);
  EXPECT_FALSE(rec.tutAll);
  EXPECT_FALSE(rec.tutAttack);
  EXPECT_EQ(game->indexTutorial, 1);
  EXPECT_FALSE(rec.tutMove) << "the move step waits for the next turn";
  KillAll();
  FindTarget();
  EXPECT_TRUE(rec.tutAll);
  EXPECT_TRUE(rec.tutMove);
  game->DoneTutIndex(0);
  EXPECT_TRUE(rec.tutMove);
  game->DoneTutIndex(1);
  EXPECT_FALSE(rec.tutMove);
  EXPECT_FALSE(rec.tutAll);
  EXPECT_FALSE(rec.tutorial) << "the tutorial is over";
  KillAll();
  FindTarget();
  EXPECT_FALSE(rec.tutAll);

  // The tutorial flag was cleared by the controller through SetTutorial, so this battle counts as
  // a later one with no change made by the test.
  NewBattle();
  Start(3);
  EXPECT_TRUE(rec.tutStart) << "later battles show the start hint";
  EXPECT_TRUE(rec.tutAll);
  game->DoneTutStartGame();
  EXPECT_FALSE(rec.tutAll);
  EXPECT_FALSE(rec.tutStart);
}

TEST_F(BattleFlowTest, DamageNumbersAreReusedOnceHidden) {
  std::filesystem::create_directories(dir + "/UI");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // GetTextDamage loads it. dir is the first resource root, and the prefab name omits the
  // extension.
  std::ofstream(dir + "/UI/TextDamageTest.json") << R"({"name": "TextDamage"})";
  game->goTextDamagePrefab = "UI/TextDamageTest";
  auto* a = game->GetTextDamage();
  auto* b = game->GetTextDamage();
  EXPECT_NE(a, b) << "a shown number is not handed out again";
  // Hiding the object is what returns it to the pool; no release call exists here. The next
  // request then takes it back, and the list stays at two.
  a->SetActive(false);
  EXPECT_EQ(game->GetTextDamage(), a);
  EXPECT_EQ(game->uiTextDamages.size(), 2u);
}

}  // namespace
