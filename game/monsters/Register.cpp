/*
 * Binds each component class to the string that prefab data uses for it. The strings are a
 * contract with that data: a class can be renamed in C++ alone, but changing a string cuts off the
 * prefabs that use the old one. The registration has to run before such a prefab is instantiated.
 */
#include "engine/scene/Prefab.h"
#include "game/monsters/BoxTriggerEnemyAttack.h"
#include "game/monsters/BoxTriggerMonsterAttack.h"
#include "game/monsters/EnemyController.h"
#include "game/monsters/MonsterAnimTriggerCallback.h"
#include "game/monsters/MonsterBat.h"
#include "game/monsters/MonsterBossHungryDemons.h"
#include "game/monsters/MonsterBossLightingLizardWarrior.h"
#include "game/monsters/MonsterBossMetalKnight.h"
#include "game/monsters/MonsterBossPoisionWorm.h"
#include "game/monsters/MonsterBullet.h"
#include "game/monsters/MonsterController.h"
#include "game/monsters/MonsterBulletFollow.h"
#include "game/monsters/MonsterDevilEye.h"
#include "game/monsters/MonsterLighting.h"
#include "game/monsters/MonsterLittleDragon.h"
#include "game/monsters/MonsterOrc.h"
#include "game/monsters/MonsterSkeleton.h"
#include "game/monsters/MonsterSpecter.h"
#include "game/monsters/MonsterTurtle.h"
#include "game/monsters/MonsterWarlock.h"
#include "game/monsters/MonsterZoneAttack.h"
#include "game/monsters/ProjectilePool.h"

// Component types of this subsystem that prefabs can name.
void RegisterMonstersComponents() {
  engine::ComponentRegistry::Register<MonsterController>("MonsterController");
  using engine::ComponentRegistry;
  // One entry per concrete monster; the shared MonsterBase has no entry of its own here.
  ComponentRegistry::Register<MonsterOrc>("MonsterOrc");
  ComponentRegistry::Register<MonsterSkeleton>("MonsterSkeleton");
  ComponentRegistry::Register<MonsterSpecter>("MonsterSpecter");
  ComponentRegistry::Register<MonsterTurtle>("MonsterTurtle");
  ComponentRegistry::Register<MonsterBat>("MonsterBat");
  // Derives from MonsterBat but still needs its own entry, because a prefab picks the exact class
  // by name.
  ComponentRegistry::Register<MonsterLittleDragon>("MonsterLittleDragon");
  ComponentRegistry::Register<MonsterWarlock>("MonsterWarlock");
  ComponentRegistry::Register<MonsterDevilEye>("MonsterDevilEye");
  ComponentRegistry::Register<MonsterBossHungryDemons>("MonsterBossHungryDemons");
  ComponentRegistry::Register<MonsterBossLightingLizardWarrior>("MonsterBossLightingLizardWarrior");
  ComponentRegistry::Register<MonsterBossMetalKnight>("MonsterBossMetalKnight");
  // The spelling has to match the prefab data letter for letter, odd as it is.
  ComponentRegistry::Register<MonsterBossPoisionWorm>("MonsterBossPoisionWorm");
  ComponentRegistry::Register<BoxTriggerMonsterAttack>("BoxTriggerMonsterAttack");
  ComponentRegistry::Register<MonsterAnimTriggerCallback>("MonsterAnimTriggerCallback");
  ComponentRegistry::Register<MonsterZoneAttack>("MonsterZoneAttack");
  ComponentRegistry::Register<MonsterBullet>("MonsterBullet");
  ComponentRegistry::Register<MonsterBulletFollow>("MonsterBulletFollow");
  ComponentRegistry::Register<MonsterLighting>("MonsterLighting");
  // Carried by template objects inside monster prefabs; ProjectilePool::Get throws for a template
  // without this component.
  ComponentRegistry::Register<PrefabTemplate>("PrefabTemplate");
  ComponentRegistry::Register<EnemyController>("EnemyController");
  ComponentRegistry::Register<BoxTriggerEnemyAttack>("BoxTriggerEnemyAttack");
}
