/*
 * Drives a battle through three entry points: Start dresses the scene, GameStart loads the stage
 * and spawns its first turn, and SpwanMonsterNext moves to the next turn or to the win. Start has
 * to run before GameStart, since a generated stage is built from the spawn points the arena
 * supplies. Update works only while the shared _state is PLAYING, and counts time towards the
 * power-up offer and the interstitial. isEndgame, set at the win, holds back further turns, offers
 * and interstitials. The tutorial steps hang on the same turn changes and end by clearing the
 * tutorial flag.
 */
#include "game/battle/GamePlayController.h"

#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/render/Sky.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/battle/ArenaMap.h"
#include "game/battle/CameraController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Extensions.h"
#include "game/core/GameData.h"

namespace {

constexpr int kArenaCount = 5;
constexpr int kSkyCount = 3;
constexpr int kTutorialSky = 2;
constexpr const char* kPlacementAutoShow = "Game_GamePlay_AutoShow";

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (auto* g = go.get()) g->SetActive(on);
}

}  // namespace

// Searches the scene only while no instance is stored, and returns null when the scene has no
// controller, so callers must check.
GamePlayController* GamePlayController::Instance() {
  if (!instance) instance = engine::Engine::Instance().FindObjectOfType<GamePlayController>();
  return instance.get();
}

void GamePlayController::ReadFields(const engine::Fields& f) {
  heroControllerObject = f.Has("heroController") ? f.Object("heroController") : gameObject();
  monsterControllerObject = f.Has("monsterController") ? f.Object("monsterController") : gameObject();
  camareUIName_ = f.String("camareUI");
  objHeroLobbyName_ = f.String("objHeroLobby");
  objFxPowerUpIngame = f.Object("objFxPowerUpIngame");
  objFxPowerUpIngameAuto = f.Object("objFxPowerUpIngameAuto");
  posSpawns = f.Points("posSpawns");
  goTextDamagePrefab = f.String("goTextDamagePrefab");
  dvkc = f.Float("dvkc", dvkc);
  randomArena_ = f.Bool("randomArena", true);
}

// context is declared before gameParts_, so it is already constructed when the wiring fills it.
// randomArena_ and the two name strings are declared after gameParts_ and are not, so the wiring
// must not read them through the battle.
GamePlayController::GamePlayController() : gameParts_(WireGameBattle(*this, context)) {}

void GamePlayController::Awake() {
  instance = this;
  uiTextDamages.Clear();
}

engine::GameObject* GamePlayController::FindSceneObject(const std::string& name) const {
  if (name.empty()) return nullptr;
  // A path inside this prefab wins over an object of the same name elsewhere in the scene.
  if (auto* t = transform()->Find(name)) return t->gameObject();
  return engine::GameObject::Find(name);
}

void GamePlayController::Start() {
  // Scene objects of the other prefabs exist once the whole scene is built.
  if (!camareUI) camareUI = FindSceneObject(camareUIName_);
  if (!objHeroLobby) objHeroLobby = FindSceneObject(objHeroLobbyName_);
  if (!_cameraController) _cameraController = CameraController::instance.get();
  if (randomArena_) {
    // The upper bound is exclusive, hence the + 1: the draw gives 1 to 5.
    int n = engine::Random::Range(1, kArenaCount + 1);
    try {
      LoadArena(n);
    } catch (const std::exception& e) {
      // The start-up data check refuses a broken arena; should one slip through, the battle
      // still runs on the scene's own spawn points.
      engine::log::Errorf("arena Map/Map{}: {}", n, e.what());
    }
  }

  // The first (tutorial) battle always has the same friendly sky.
  int completed = GameData::userData.levelCampaginComplete;
  int sky = completed != 0 ? engine::Random::Range(1, kSkyCount + 1) : kTutorialSky;
  if (auto material = engine::render::Material::Load("Sky/Sky" + std::to_string(sky)))
    engine::render::RenderSettings::skybox = material;

  context.screens->SetUiCamera(camareUI.get());
  context.screens->ApplySoundSwitches();
  // The stage about to be played, the same number GameStart computes.
  context.services->ShowBanner(completed + 1);
}

void GamePlayController::LoadArena(int n) {
  // Calling this again replaces the arena instead of stacking a second one on it.
  if (arena) engine::GameObject::Destroy(arena.get());
  arena = engine::Prefab::Instantiate("Map/Map" + std::to_string(n), glm::vec3(0.f), glm::quat(1, 0, 0, 0));
  if (auto* map = arena->GetComponent<ArenaMap>()) {
    // An arena without points of its own leaves the earlier ones in force, so posSpawns is never
    // emptied here.
    if (!map->posSpawns.empty()) posSpawns = map->posSpawns;
    if (!map->posTeams.empty()) context.spawner->SetPosTeams(map->posTeams);
  }
}

void GamePlayController::OnEnable() {
  EventDispatcher::Instance()->RegisterListener(
      EventID::MONSTER_DEAD,
      EventListener(this, "MonsterDieAction", [this](engine::Component* s, const void* p) { MonsterDieAction(s, p); }));
}

// _state is static and outlives this object. Left at PLAYING, it would let the next scene's
// controller run its timers before its own GameStart.
void GamePlayController::OnDisable() { _state = GameState::GAMEOVER; }

void GamePlayController::OnDestroy() {
  // After a reload a newer controller may already have stored itself in Awake, and its entry must
  // not be cleared by the old one going away.
  if (instance == this) instance.reset();
}

// --- Battle flow ---------------------------------------------------------------------------

void GamePlayController::GameStart() {
  SetActive(objHeroLobby, false);
  idStageLoad = GameData::userData.levelCampaginComplete + 1;
  LoadStage();
  // Checked before turns[0] is read. The throw also leaves _state short of PLAYING, so Update
  // stays idle.
  if (!_stage || _stage->turns.empty())
    throw StageDataError("stage " + std::to_string(idStageLoad) + " has no turns");
  turnCount = 0;
  // Every tenth stage is a boss stage: with 9 stages completed, stage 10 loads and 10 % 10 is 0.
  isStageBoss = idStageLoad % 10 == 0;
  // The order matters: the hero is set up first, then the monsters appear, and only then can the
  // hero look for a target among them.
  context.heroes->InitHero();
  context.spawner->SpawnMonster(*_stage->turns[0], 0);
  context.heroes->FindTarget();
  _state = GameState::PLAYING;
  context.screens->PlayBattleMusic();
  EventDispatcherExtension::PostEvent(this, EventID::PLAY_GAME);
  ActiveTutStartGame();
  context.services->LogPlayStart(idStageLoad);
}

void GamePlayController::LoadStage() {
  context.hud->ShowStage(idStageLoad);
  // Stages 1 to 20 are loaded as assets; from 21 on they are generated. The two tables for that
  // are loaded once and kept for later stages.
  if (idStageLoad >= 21) {
    if (!_stageEnemyGroup) _stageEnemyGroup = StageEnemyGroup::Load();
    if (!_stageRandomConfig) _stageRandomConfig = StageRandomConfig::Load();
    std::vector<int> pos;
    // Spawn points are numbered from 1 for the generator, so eight points give 1 to 8, while
    // GetPositionSpawn counts from 0.
    for (int i = 1; i <= static_cast<int>(posSpawns.size()); ++i) pos.push_back(i);
    _stage = std::make_shared<StageData>(_stageRandomConfig->GetStageData(idStageLoad, *_stageEnemyGroup, pos));
  } else {
    _stage = StageData::LoadAsset(idStageLoad);
  }
  // In the tutorial battle this brings up the attack hint, as indexTutorial starts at 0.
  NextTutorial();
}

// turnCount is the index of the turn in play. With three turns, the first two calls spawn turns 1
// and 2, and the third raises it to 3, finds no turn left and wins the stage.
void GamePlayController::SpwanMonsterNext() {
  NextTutorial();
  if (isEndgame || !_stage) return;  // no stage before the battle starts
  turnCount += 1;
  if (turnCount < static_cast<int>(_stage->turns.size())) {
    context.spawner->SpawnMonster(*_stage->turns[turnCount], turnCount);
    // In each-turn mode the offer comes with the new turn; otherwise MonsterDieAction checks for
    // it at each kill, so only one of the two routes is active.
    if (context.services->Tuning().enableShowBonusEachTurn) CheckShowBonusPowerUp();
    return;
  }
  StageWon();
}

void GamePlayController::StageWon() {
  // Set before anything else, so that whatever the steps below trigger already sees the battle as
  // over.
  isEndgame = true;
  // Shots still flying at the win would hit a hero who has already won.
  context.spawner->RecallProjectiles();
  // The tutorial ends with the first won battle, whether or not its move step was done:
  // the next battle has no hints and its power-up offers.
  if (BattleTutorial& tut = *context.tutorial; tut.IsTutorial()) {
    tut.SetTutorial(false);
    tut.ShowHint(TutHint::ALL, false);
    tut.ShowHint(TutHint::ATTACK, false);
    tut.ShowHint(TutHint::MOVE, false);
  }
  // Saved at once: a player who quits on the victory screen keeps the stage.
  GameData::userData.levelCampaginComplete = idStageLoad;
  GameData::SaveDataUser();
  EventDispatcherExtension::PostEvent(this, EventID::WIN_GAME);
  // _state stays PLAYING during these two seconds; isEndgame is what keeps offers and
  // interstitials from appearing before the end screen.
  Extensions::StartDelayAction(this, 2.f, [this] { ShowEndgame(true); });
}

void GamePlayController::NextStage() {
  idStageLoad += 1;
  LoadStage();
  turnCount = 0;
  isStageBoss = idStageLoad % 10 == 0;
  // at() throws on a stage without turns, where GameStart raises its own StageDataError.
  context.spawner->SpawnMonster(*_stage->turns.at(0), 0);
}

void GamePlayController::RequestRevive() { context.screens->OpenRevive(); }

void GamePlayController::ShowEndgame(bool isWin) {
  context.screens->OpenEndgame(isWin, context.economy->GoldBonusStage());
}

// Takes the answer to the revive offer. A refusal opens the defeat screen at once, without the
// delay a win has.
void GamePlayController::ReviveHero(bool isSuccess) {
  if (isSuccess) {
    context.heroes->Revive();
  } else {
    ShowEndgame(false);
  }
}

// Only announces a win; saving the progress and opening the end screen belong to StageWon. False
// does nothing.
void GamePlayController::SetWin(bool isWin) {
  if (isWin) EventDispatcherExtension::PostEvent(this, EventID::WIN_GAME);
}

engine::GameObject* GamePlayController::GetTextDamage() {
  return uiTextDamages.Get(
      [&] { return engine::Prefab::Instantiate(goTextDamagePrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0)); });
}

glm::vec3 GamePlayController::GetPositionSpawn(int index) const {
  // With eight points, 0 to 7 are valid and 8 throws. The hero's start is entry 7, so an arena
  // with fewer points fails here when it is asked for.
  if (index < 0 || index >= static_cast<int>(posSpawns.size()))
    throw std::out_of_range("spawn point index " + std::to_string(index) + " outside the arena's " +
                            std::to_string(posSpawns.size()) + " points");
  return posSpawns[index];
}

std::optional<glm::vec3> GamePlayController::HeroPosition() const { return context.heroes->Position(); }

// --- Pacing --------------------------------------------------------------------------------

void GamePlayController::Update() {
  if (_state != GameState::PLAYING) return;
  BattleTuning cfg = context.services->Tuning();
  float dt = engine::Time::deltaTime;

  // Time spent with an offer pending or open does not count towards the next one. With the default
  // minimum of 2, the timer stays at zero throughout stage 1.
  if (idStageLoad >= cfg.minLevelShowBonus && !bonusShowing) timeCountBonus += dt;
  // A boss stage has a single turn, so its offers come by time, checked every frame. Only the
  // timer counts here: with each-turn mode on, the every-frame check would otherwise reopen the
  // offer one second after every answer for the whole fight.
  if (isStageBoss && timeCountBonus >= cfg.maxTimeShowBonus) ShowBonusPowerUp();

  if (cfg.enableInGameInter && idStageLoad >= cfg.minLevelInGameInter) {
    // Pauses the interstitial timer without resetting it: a hero revived after 50 counted seconds
    // goes on from 50.
    if (context.heroes->IsDead() || isEndgame || context.tutorial->IsTutorial()) return;
    timeCountInter += dt;
    if (timeCountInter >= cfg.maxTimeInGameInter) {
      timeCountInter = 0.f;
      context.services->ShowInterstitial(GameData::userData.levelCampaginComplete, kPlacementAutoShow);
    }
  }
}

void GamePlayController::MonsterDieAction(engine::Component*, const void*) {
  if (!context.services->Tuning().enableShowBonusEachTurn) CheckShowBonusPowerUp();
}

void GamePlayController::CheckShowBonusPowerUp() {
  BattleTuning cfg = context.services->Tuning();
  // With the default 45 seconds, a kill at 40 offers nothing and a kill at 46 does. Each-turn mode
  // ignores the timer.
  if (timeCountBonus >= cfg.maxTimeShowBonus || cfg.enableShowBonusEachTurn) ShowBonusPowerUp();
}

void GamePlayController::ShowBonusPowerUp() {
  if (context.heroes->IsDead() || isEndgame || bonusShowing || context.tutorial->IsTutorial()) return;
  // Raised before the delay starts, so a second kill during the lead-in cannot start another
  // offer. It stays up until AddBonusPowerUp or a dropped offer lowers it.
  bonusShowing = true;
  // The battle may be won or the hero fall during the one-second lead-in: then the offer is
  // dropped (it would pause the game over the end screen or the revive offer) and re-armed.
  auto stillWanted = [this] {
    if (!context.heroes->IsDead() && !isEndgame) return true;
    // timeCountBonus is not reset here, so after a revive the offer comes back at the next check
    // instead of after another full wait.
    bonusShowing = false;
    return false;
  };
  if (context.services->Tuning().enableAutoOpenBonus) {
    SetActive(objFxPowerUpIngameAuto, true);
    Extensions::StartDelayAction(this, 1.f, [this, stillWanted] {
      // Hidden before the check, so the effect also disappears when the offer is dropped.
      SetActive(objFxPowerUpIngameAuto, false);
      if (stillWanted()) context.hud->ShowInGamePowerUp();
    });
  } else {
    SetActive(objFxPowerUpIngame, true);
    Extensions::StartDelayAction(this, 1.f, [this, stillWanted] {
      SetActive(objFxPowerUpIngame, false);
      if (stillWanted()) context.hud->ShowPowerUpButton();
    });
  }
}

// Ends the offer whatever the answer. Null grants nothing, yet time must still run again, the wait
// start over and the next offer be allowed.
void GamePlayController::AddBonusPowerUp(const PowerUpData* data) {
  if (data) context.heroes->AddPowerUp(*data);
  engine::Time::timeScale = 1.f;
  timeCountBonus = 0.f;
  bonusShowing = false;
}

// --- Tutorial ------------------------------------------------------------------------------

void GamePlayController::NextTutorial() {
  // Called at stage load and at each turn advance, so a step whose hint is already up is simply
  // shown again.
  if (!context.tutorial->IsTutorial() || indexTutorial >= indexMax) return;
  context.tutorial->ShowHint(TutHint::ALL, true);
  if (indexTutorial == static_cast<int>(TutEnum::TUT_MOVE)) {
    ActiveTutMove();
  } else if (indexTutorial == static_cast<int>(TutEnum::TUT_ATTACK)) {
    ActiveTutAttack();
  }
}

void GamePlayController::ActiveTutAttack() {
  indexTutorial = static_cast<int>(TutEnum::TUT_ATTACK);
  // Arms DoneTutAttack, which does nothing unless the hint has been shown.
  isDoingTutAttack = true;
  context.tutorial->ShowHint(TutHint::ATTACK, true);
}

void GamePlayController::ActiveTutMove() {
  indexTutorial = static_cast<int>(TutEnum::TUT_MOVE);
  isDoingTutMove = true;
  context.tutorial->ShowHint(TutHint::ALL, true);
  context.tutorial->ShowHint(TutHint::MOVE, true);
}

void GamePlayController::DoneTutIndex(int index) {
  // Steps count only in order: a move (1) reported while the attack step (0) is current is
  // ignored.
  if (!context.tutorial->IsTutorial() || index != indexTutorial) return;
  if (index == static_cast<int>(TutEnum::TUT_MOVE)) {
    DoneTutMove();
  } else if (index == static_cast<int>(TutEnum::TUT_ATTACK)) {
    DoneTutAttack();
  }
}

void GamePlayController::DoneTutAttack() {
  if (!isDoingTutAttack) return;
  isDoingTutAttack = false;
  context.tutorial->ShowHint(TutHint::ALL, false);
  context.tutorial->ShowHint(TutHint::ATTACK, false);
  indexTutorial = static_cast<int>(TutEnum::TUT_MOVE);  // shown at the next turn advance
}

void GamePlayController::DoneTutMove() {
  // After the attack step the move step is current but its hint is not yet up. Moves made in that
  // gap do not complete it.
  if (!isDoingTutMove) return;
  isDoingTutMove = false;
  context.tutorial->ShowHint(TutHint::ALL, false);
  context.tutorial->ShowHint(TutHint::MOVE, false);
  // Takes effect within the running battle: power-up offers and the interstitial timer, both held
  // back by the tutorial, are free from here on.
  context.tutorial->SetTutorial(false);
}

void GamePlayController::ActiveTutStartGame() {
  // This hint is for battles after the tutorial. The condition is the opposite of NextTutorial's,
  // so the two do not compete for the shared frame.
  if (context.tutorial->IsTutorial()) return;
  context.tutorial->ShowHint(TutHint::ALL, true);
  context.tutorial->ShowHint(TutHint::START_GAME, true);
}

void GamePlayController::DoneTutStartGame() {
  // Without this, starting to play in the tutorial battle would hide the frame that the attack or
  // move hint is using.
  if (context.tutorial->IsTutorial()) return;
  context.tutorial->ShowHint(TutHint::ALL, false);
  context.tutorial->ShowHint(TutHint::START_GAME, false);
}
