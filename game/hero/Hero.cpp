/*
 * Runs the player's unit through a battle, from setup to death and revival. Init with a battle and
 * stats has to come before Start, because Start builds the state machine only when data is set;
 * after that Update and FixedUpdate drive the machine. FindMonsterTarget sets monsterTarget and
 * the reach that goes with it, and OnAttack checks both when the clip's attack event arrives. A
 * deadly blow goes through Attacked to DieThenOffer, which either asks for a revive or shows the
 * loss, and Revive puts the hero back into idle.
 */
#include "game/hero/Hero.h"

#include <cmath>

#include "engine/io/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "game/audio/SoundController.h"
#include "game/battle/CameraController.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/hero/HeroAttackState.h"
#include "game/hero/HeroStateController.h"
#include "game/battle/BattleTarget.h"

using engine::GameObject;
using engine::Tweens;

namespace {
void PlaySound(const char* name) {
  if (SoundController* s = SoundController::Instance()) s->PlaySound(name);
}
// Switch off, then on: the effect plays again from its start.
void Restart(const engine::Ref<GameObject>& fx) {
  // Effects are optional in the prefab, so a missing one is skipped.
  if (!fx) return;
  fx->SetActive(false);
  fx->SetActive(true);
}
}  // namespace

void Hero::ReadFields(const engine::Fields& f) {
  BaseUnit::ReadFields(f);
  transGloveL = f.Object("transGloveL");
  transGloveR = f.Object("transGloveR");
  transSword = f.Object("transSword");
  transHammer = f.Object("transHammer");
  if (f.Has("skinHero")) skinHero = f.Component<engine::render::MeshRenderer>("skinHero");
  // Cleared first so that reading the fields twice does not double the list and shift its indices.
  listObjFxPowerup.clear();
  for (GameObject* g : f.Objects("listObjFxPowerup")) listObjFxPowerup.emplace_back(g);
  objImmortal = f.Object("objImmortal");
  objFxRollLeft = f.Object("objFxRollLeft");
  objFxRollRight = f.Object("objFxRollRight");
  objFxRollUp = f.Object("objFxRollUp");
  objFxRollDown = f.Object("objFxRollDown");
  objFxDash = f.Object("objFxDash");
  objTargetFake = f.Object("objTargetFake");
  // The current value doubles as the default, so a prefab without this field keeps 3 seconds.
  timeImmortalRevive = f.Float("timeImmortalRevive", timeImmortalRevive);
}

// Durations are looked up by enum value, so the weapon's clip list that Init copies from must
// follow the order of IndexAnimHero. A list that is too short throws here instead of being read
// past its end.
float Hero::Clip(IndexAnimHero i) const {
  size_t k = static_cast<size_t>(i);
  if (k >= listTimeAnim.size())
    throw std::out_of_range("hero clip " + std::to_string(k) + " missing (" + std::to_string(listTimeAnim.size()) +
                            " clip durations)");
  return listTimeAnim[k];
}

const std::string& Hero::Trigger(IndexAnimHero i) const {
  size_t k = static_cast<size_t>(i);
  if (k >= listAnimTrigger.size())
    throw std::out_of_range("hero trigger " + std::to_string(k) + " missing (" +
                            std::to_string(listAnimTrigger.size()) + " trigger names)");
  return listAnimTrigger[k];
}

// Has to run before Start, which takes a hero without data for a lobby model. The weapon id
// selects the clip list, the weapon model and the animator override together, so the durations in
// listTimeAnim belong to the clips that really play. Throws when the stats, their weapon or the
// override are missing.
void Hero::Init(const BattleContext& b, std::shared_ptr<HeroDataInGame> d) {
  battle = b;
  data = std::move(d);
  if (!data || !data->weaponData) throw std::invalid_argument("hero needs its stat block");
  const int id = static_cast<int>(data->weaponData->id);
  const std::vector<engine::ClipPtr>& clips = id == 2 ? listHammer : id == 1 ? listAnimSword : listAnim;
  // An empty slot still adds an entry, with length 0, so the clips after it keep their index.
  for (auto& c : clips) listTimeAnim.push_back(c ? c->length : 0.f);
  SetModelWeapon(id);
  if (animator) {
    if (id < 0 || id >= static_cast<int>(listAnimator.size()) || !listAnimator[id])
      throw std::out_of_range("hero has no animator override for weapon " + std::to_string(id));
    animator->SetOverrideController(*listAnimator[id]);
  }
  ReloadRangeAttac();
  battle.hud->SetHeroHpMax(data->hpMax);
  battle.hud->ShowHeroHp();
}

// Builds the state machine. isInit is set last, so Update and FixedUpdate leave the machine alone
// until its own Init has returned.
void Hero::Init() {
  auto* machine = gameObject()->AddComponent<HeroStateController>();
  heroStateController = machine;
  transRig = transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
  machine->Init(this);
  isInit = true;
}

void Hero::Start() {
  // Init(controller, data) came first (right after creation); a hero without stats is a
  // lobby model and stays still.
  if (data) Init();
}

void Hero::PlayerAnimTrigger(const std::string& name) { BaseUnit::PlayerAnimTrigger(name); }

// Dresses the model from the player's chosen skins. Ids 2 and 1 put one weapon on its mount; any
// other id counts as gloves and places the same model on both hands. An unknown skin id makes at()
// throw.
void Hero::SetModelWeapon(int id) {
  const StaticGameData& sd = GameData::staticData();
  const UserData& ud = GameData::userData;
  if (skinHero) {
    const std::string& skin = sd.dataSkins.at(ud.idSkinHeroCurrent).skin;
    // An empty skin path keeps the material the prefab came with.
    if (!skin.empty()) skinHero->SetSharedMaterial(engine::render::Material::Load(skin));
    skinHero->SetEnabled(true);
  }
  auto place = [](const std::string& model, const engine::Ref<GameObject>& at) {
    if (model.empty() || !at) return;
    GameObject* w = engine::Prefab::Instantiate(model, at->transform());
    // The local offset and rotation are cleared so that the weapon sits exactly on its mount.
    w->transform()->localPosition = glm::vec3(0.f);
    w->transform()->localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
  };
  if (id == 2) {
    place(sd.dataHammers.at(ud.idSkinHammerCurrent).model, transHammer);
  } else if (id == 1) {
    place(sd.dataSwords.at(ud.idSkinSwordCurrent).model, transSword);
  } else {
    const std::string& glove = sd.dataGloves.at(ud.idSkinGloveCurrent).model;
    place(glove, transGloveL);
    place(glove, transGloveR);
  }
}

void Hero::ReloadRangeAttac() {
  float radius = charactor ? charactor->radius : 0.f;
  rangeAttack = data->rangeAttack + radius * transform()->localScale.x;
  rangeAttackWithMonter = rangeAttack;
}

// Takes the spawner's nearest monster as the target, moves the marker and the camera to it and
// widens the reach. With no monster found the target becomes null and the search repeats each
// second until one turns up.
void Hero::FindMonsterTarget() {
  BattleTarget* next = battle.spawner->FindNearestMonster(transform()->position());
  // The marker is hidden only when the target really changes.
  if (BattleTarget* old = monsterTarget.get(); old && old != next) old->HideTarget();
  monsterTarget = next;
  // One pending retry at most: several searches in a row (taps with nothing to hit) must not
  // stack up retry chains, each of which would ask the spawner for a new turn.
  Tweens::Kill(retryTween_);
  retryTween_ = 0;
  if (!next) {
    // Bound to the hero's object, so OnDisable cancels a waiting retry as well.
    retryTween_ = Tweens::DelayedCall(gameObject(), 1.f, [this] { FindMonsterTarget(); }).handle();
    return;
  }
  next->ShowTarget();
  if (CameraController* cam = CameraController::instance.get()) cam->SetTargetCamera(transform(), next->transform());
  // Distances are measured between centres, so the monster's radius is added: a reach of 2.6 and a
  // radius of 0.7 give 3.3. It starts from rangeAttack each time, so radii of earlier targets do
  // not pile up.
  rangeAttackWithMonter = rangeAttack + next->GetRadiusMonster();
}

// A dash is dropped while the MOVE hint shows, and every other direction while the ATTACK hint
// shows. Outside the tutorial, or without the ALL hint, nothing is dropped.
bool Hero::TutorialDrops(PlayerDirection d) const {
  const BattleTutorial& tut = *battle.tutorial;
  if (!tut.IsTutorial() || !tut.HintShowing(TutHint::ALL)) return false;
  return tut.HintShowing(d == PlayerDirection::DASH ? TutHint::MOVE : TutHint::ATTACK);
}

void Hero::Attacked(float atkDamage) {
  if (!data) return;  // a model not yet in a battle
  // No blow counts while levelCampaginComplete is 0, during the immunity, while the revive offer
  // is open or after death.
  if (GameData::userData.levelCampaginComplete == 0 || isImmortal || isCheckingRevive || isDead) return;
  // A won battle is over: a late blow must not open the revive offer over the end screen.
  if (battle.flow->IsEndgame()) return;
  data->hp -= atkDamage;
  battle.hud->UpdateHeroHp(data->hp);
  // Exactly 0 is already deadly: 10 hit points less a blow of 10 ends here.
  if (data->hp <= 0.f) {
    if (heroStateController) heroStateController->TransitionToState(heroStateController->deadState.get());
    StartCoroutine(DieThenOffer());
  }
}

// Waits out the death clip before deciding. The first death opens the revive offer, and
// isCheckingRevive then makes Attacked ignore blows; a death after a revival goes straight to the
// lost end screen.
engine::Routine Hero::DieThenOffer() {
  co_await engine::WaitForSeconds(Clip(IndexAnimHero::DIE));
  if (battle.flow->IsEndgame()) co_return;  // the win came first: its end screen stands
  if (isRevived) {
    battle.flow->ShowEndgame(false);
  } else {
    isCheckingRevive = true;
    battle.flow->RequestRevive();
  }
}

void Hero::Revive() {
  PlaySound("hero_revive");
  data->hp = data->hpMax;
  isImmortal = true;
  isCheckingRevive = false;
  // Stays set, so that the next death ends the battle instead of bringing a second offer.
  isRevived = true;
  if (objImmortal) objImmortal->SetActive(true);
  isDead = false;
  battle.hud->SetHeroHpMax(data->hpMax);
  battle.hud->ShowHeroHp();
  // He stands up at once: out of the dead state into idle, facing the nearest monster with the
  // camera back on the pair, so the player sees him ready while the immunity runs (a hero left
  // lying until the next tap looks dead and soaks up blows once it ends).
  if (heroStateController) heroStateController->TransitionToState(heroStateController->idleState.get());
  PlayerAnimIdle();
  FindMonsterTarget();
  if (BattleTarget* t = monsterTarget.get()) FacePoint(t->transform()->position());
  StartCoroutine(ImmortalCountdown());
}

// Ends the immunity that Revive switched on, together with its effect, after timeImmortalRevive
// seconds.
engine::Routine Hero::ImmortalCountdown() {
  co_await engine::WaitForSeconds(timeImmortalRevive);
  isImmortal = false;
  if (objImmortal) objImmortal->SetActive(false);
}

// Only replays the effect; the stats change in HeroDataInGame::AddPowerUp. The id is the PowerUpID
// value, so the prefab's list must follow that enum.
void Hero::UpPower(int id) {
  if (id < 0 || id >= static_cast<int>(listObjFxPowerup.size())) {
    engine::log::Warnf("hero has no power-up effect {}", id);
    return;
  }
  Restart(listObjFxPowerup[id]);
}

void Hero::ActiveSkill() { EventDispatcherExtension::PostEvent(this, EventID::USE_SKILL); }

// The 0.2 is slack in the hero's favour: with a reach of 3.3 a target at 3.5 is about the limit,
// while one at 3.6 is missed.
bool Hero::IsAbleActiveDamage() const {
  BattleTarget* t = monsterTarget.get();
  if (!t || !t->IsLive()) return false;
  return glm::distance(transform()->position(), t->transform()->position()) - 0.2f <= rangeAttackWithMonter;
}

// Lands the blow when the clip reaches its attack event. Range and life are tested again here
// because the target may have moved or died since the swing began.
void Hero::OnAttack() {
  HeroStateController* machine = heroStateController.get();
  auto toIdle = [&] {
    if (machine) machine->TransitionToState(machine->idleState.get());
  };
  if (!IsAbleActiveDamage()) {
    toIdle();  // "Attack out range"
    return;
  }
  try {
    BattleTarget* target = monsterTarget.get();
    // Rolled once and kept, so that the damage dealt and the number shown agree on the critical
    // hit.
    bool crit = data->IsCritDamage();
    float damage = crit ? data->GetCritDamage() : data->GetDamage();
    // A blow the target does not accept shows no number and no hit effect.
    if (!target->Attacked(damage, isFinishAttack)) return;
    battle.hud->ShowDamage(target, damage, crit);
    if (!target->IsLive()) {
      toIdle();
      monsterTarget = nullptr;
      // Not bound to the hero's object, so the hero's own cancels leave it; bound to the
      // machine so it dies with the hero.
      Tweens::DelayedCall(machine, 0.15f, [this] { FindMonsterTarget(); });
    }
    Restart(objFxHit);
  } catch (const std::exception& e) {
    engine::log::Warnf("hero blow failed: {}", e.what());  // "Exc ontack"
    toIdle();
  }
}

void Hero::OnAnimDone() {
  // The clip's end event: the attack state decides whether the next pending swing starts.
  if (HeroAttackState* s = heroStateController ? heroStateController->attackState.get() : nullptr) s->EndAttack();
}

// Adds the combo step to ATTACK1, so the attack entries of IndexAnimHero must be consecutive. The
// clip is stretched to fill the swing: 0.8 seconds with an atkDelay of 0.4 plays at speed 2, and
// as the finisher, with 1.2 seconds to fill, at about 0.67.
void Hero::playerAnimAttack(int indexAttack) {
  auto i = static_cast<IndexAnimHero>(static_cast<int>(IndexAnimHero::ATTACK1) + indexAttack);
  float clip = Clip(i);
  float swing = indexAttack == 3 ? 3.f * data->atkDelay : data->atkDelay;  // the finisher is slower
  if (animator) animator->speed = swing > 0.f ? clip / swing : 1.f;
  PlayerAnimTrigger(Trigger(i));
}

void Hero::PlayerAnimMove(PlayerDirection direction, float timeMove) {
  IndexAnimHero i;
  switch (direction) {
    case PlayerDirection::LEFT: i = IndexAnimHero::MOVE_LEFT; break;
    case PlayerDirection::RIGHT: i = IndexAnimHero::MOVE_RIGHT; break;
    case PlayerDirection::UP: i = IndexAnimHero::MOVE_UP; break;
    case PlayerDirection::DOWN: i = IndexAnimHero::MOVE_DOWN; break;
    default: return;
  }
  float t = timeMove == -1.f ? data->timeRoll : timeMove;
  if (animator) animator->speed = t > 0.f ? Clip(i) / t : 1.f;
  PlayerAnimTrigger(Trigger(i));
}

void Hero::PlayerAnimDash(float) {
  // An attack or a roll leaves its own speed on the animator, so it is set back to 1 first.
  if (animator) animator->speed = 1.f;
  PlayerAnimTrigger(Trigger(IndexAnimHero::DASH));
}

void Hero::PlayerAnimIdle() {
  const std::string& idle = Trigger(IndexAnimHero::IDLE);
  // When idle is already the current animation the trigger is not fired again.
  if (nameAnimCurrent == idle) return;
  if (animator) animator->speed = 1.f;
  PlayerAnimTrigger(idle);
}

void Hero::PlayerAnimDead() {
  if (animator) animator->speed = 1.f;
  PlayerAnimTrigger(Trigger(IndexAnimHero::DIE));
}

void Hero::SetSpeedAni(float timeDefault, float timeTarget) {
  if (animator) animator->speed = timeDefault / timeTarget;
}

// Height is ignored, so the hero turns without tilting. A point straight above or below him, or at
// his own position, leaves the facing as it is, since a zero vector cannot be normalized.
void Hero::FacePoint(const glm::vec3& p) {
  glm::vec3 pos = transform()->position();
  glm::vec3 d(p.x - pos.x, 0.f, p.z - pos.z);
  if (glm::dot(d, d) < 1e-10f) return;
  transform()->SetForward(glm::normalize(d));
}

void Hero::OnEnable() {
  if (listenersRegistered_) return;  // registrations are never removed; once is enough
  listenersRegistered_ = true;
  const std::pair<EventID, PowerUpID> powerUps[] = {
      {EventID::GET_POWERUP_ATK, PowerUpID::ATK_RATE},        {EventID::GET_POWERUP_SPEED, PowerUpID::ATK_SPEED},
      {EventID::GET_POWERUP_CRIT, PowerUpID::CRIT_RATE},      {EventID::GET_POWERUP_DASH, PowerUpID::DASH_RANGER_RATE},
      {EventID::GET_POWERUP_HPMAX, PowerUpID::HP_MAX},        {EventID::GET_POWERUP_HP, PowerUpID::HP}};
  for (auto [ev, id] : powerUps) {
    int power = static_cast<int>(id);
    EventDispatcherExtension::RegisterListener(
        this, ev, EventListener(this, "UpPower" + std::to_string(power), [this, power](engine::Component*, const void*) {
          UpPower(power);
        }));
  }
}

void Hero::OnDisable() { Tweens::Kill(gameObject()); }

void Hero::Update() {
  // Tested before battle.flow is used: a lobby model gets no state machine and may have no real
  // battle behind it.
  if (!isInit || !heroStateController) return;
  if (battle.flow->IsEndgame()) return;
  heroStateController->UpdateState();
}

void Hero::FixedUpdate() {
  if (isInit && heroStateController) heroStateController->FixUpdateState();
}
