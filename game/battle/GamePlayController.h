#pragma once
// One battle inside the scene "Game": dresses the arena when the scene opens, starts the
// battle on play, loads or generates the stage, feeds its turns to the spawner, decides the
// win, routes the hero's death to the revive offer and the end screen, paces the power-up
// offer and the in-battle interstitial, and runs the two-step tutorial of the first battle.
// A battle never outlives its scene: the end screen reloads "Game", which makes a new one.
// Everything it reaches outside its own objects goes through `context` (BattleContext.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectPool.h"
#include "game/battle/BattleContext.h"
#include "game/battle/StageData.h"
#include "game/battle/StageEnemyGroup.h"
#include "game/battle/StageRandomConfig.h"
#include "game/core/GameEnums.h"
#include "game/core/PowerUpData.h"

class CameraController;
class GamePlayController;

enum class GameState : int32_t { INIT = 0, LOBBY = 1, PLAYING = 2, SHOW_POWERUP = 3, GAMEOVER = 4 };
enum class TutEnum : int32_t { TUT_ATTACK = 0, TUT_MOVE = 1, NONE = -1 };

// The game's own parts of a battle's context.
struct BattleParts {
  virtual ~BattleParts() = default;
};
// Makes them for this battle and points the context at them (game/BattleWiring.cpp).
std::unique_ptr<BattleParts> WireGameBattle(GamePlayController& battle, BattleContext& context);

class GamePlayController : public engine::Component, public BattleFlow {
 public:
  static inline GameState _state = GameState::INIT;  // survives scene reloads
  static inline engine::Ref<GamePlayController> instance;
  static inline std::string linkLoadStage;  // not used
  // The stored instance, or the scene's controller (stored on first find).
  static GamePlayController* Instance();

  // What the battle reaches outside its objects: the game's parts from construction on, which
  // a test may replace part by part.
  BattleContext context;
  GamePlayController();

  // Set with the scene.
  engine::Ref<engine::GameObject> heroControllerObject;  // holds the scene's HeroController
  engine::Ref<engine::GameObject> monsterControllerObject;  // holds the scene's MonsterController
  engine::Ref<CameraController> _cameraController;  // the scene's battle camera, found when the battle opens
  engine::Ref<engine::GameObject> camareUI;
  engine::Ref<engine::GameObject> objHeroLobby;
  std::vector<glm::vec3> posSpawns;  // entry 7 is the hero's start; replaced by the arena's own
  std::string goTextDamagePrefab;    // template of the damage-number widget
  float dvkc = 1.f;                  // arena unit: hero and monster lengths are multiplied by it
  engine::Ref<engine::GameObject> objFxPowerUpIngame, objFxPowerUpIngameAuto;

  // Run time.
  engine::ObjectPool uiTextDamages;  // the damage-number widgets, reused once they hide
  bool isEndgame = false;
  WeaponEnum weaponCurrent = WeaponEnum::GLOVES;
  std::shared_ptr<StageData> _stage;
  std::optional<StageEnemyGroup> _stageEnemyGroup;
  std::optional<StageRandomConfig> _stageRandomConfig;
  int idStageLoad = 0;
  int turnCount = 0;
  int indexTutorial = 0;
  int indexMax = 2;
  bool isDoingTutAttack = false, isDoingTutMove = false;
  float timeCountBonus = 0.f;
  bool bonusShowing = false;
  bool isStageBoss = false;
  float timeCountInter = 0.f;
  int battleMonsterId = 0;
  engine::Ref<engine::GameObject> arena;  // the arena placed when the scene opened

  // Prefab fields: "heroController", "monsterController" (object paths; default the component on
  // this object), "camareUI", "objHeroLobby" (a path in this prefab, or the name of an object of
  // another prefab of the scene, found when the battle opens), "objFxPowerUpIngame",
  // "objFxPowerUpIngameAuto" (object paths), "posSpawns" ([[x,y,z],...]),
  // "goTextDamagePrefab" (resource path), "dvkc", "randomArena" (false keeps the scene bare,
  // for tests that build their own arena).
  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Places arena n (1..5) and takes its spawn points and formation offsets.
  void LoadArena(int n);

  void GameStart();
  void LoadStage();
  void SpwanMonsterNext();
  void ReviveHero(bool isSuccess);
  void SetWin(bool isWin);
  engine::GameObject* GetTextDamage();
  glm::vec3 GetPositionSpawn(int index) const;
  void AddBonusPowerUp(const PowerUpData* data);
  void MonsterDieAction(engine::Component* sender, const void* param);
  void CheckShowBonusPowerUp();
  void ShowBonusPowerUp();

  void NextTutorial();
  void ActiveTutAttack();
  void ActiveTutMove();
  void DoneTutAttack();
  void DoneTutMove();
  void ActiveTutStartGame();

  // BattleFlow: what the hero and the monsters ask of the battle.
  float Dvkc() const override { return dvkc; }
  WeaponEnum WeaponCurrent() const override { return weaponCurrent; }
  glm::vec3 PositionSpawn(int index) const override { return GetPositionSpawn(index); }
  bool IsEndgame() const override { return isEndgame; }
  void DoneTutIndex(int index) override;
  void DoneTutStartGame() override;
  void RequestRevive() override;
  void ShowEndgame(bool isWin) override;  // with the stage's gold
  int NextBattleMonsterId() override { return ++battleMonsterId; }

  // Hero position for the spawner; none before the hero exists.
  std::optional<glm::vec3> HeroPosition() const;

  // No effect or no caller in the game.
  void SetSkin(engine::GameObject* skin) { (void)skin; }
  void ReloadHome() {}
  void ReloadGame() {}
  // Advances to the next stage without ending the battle (no caller).
  void NextStage();

  void OnDestroy() override;

 private:
  std::unique_ptr<BattleParts> gameParts_;
  bool randomArena_ = true;
  std::string camareUIName_, objHeroLobbyName_;
  // An object of this prefab by path, else of the scene by name.
  engine::GameObject* FindSceneObject(const std::string& name) const;
  void StageWon();
};
