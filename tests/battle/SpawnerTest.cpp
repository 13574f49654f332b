// The spawner: formation offsets, moving packs off the hero, reuse of dead monsters per species,
// the target search and the turn advance it triggers.
#include <set>

#include "BattleTestUtil.h"
#include "engine/io/Random.h"

namespace {

// Builds a turn from {species, point} pairs. Points count from 1 while GetPositionSpawn takes an
// index from 0, so {1, 4} is species 1 standing at GetPositionSpawn(3).
StageTurn Turn(std::initializer_list<std::pair<int, int>> monsters) {
  StageTurn t;
  for (auto [id, pos] : monsters) t.monsters.push_back({static_cast<EnemyID>(id), pos});
  return t;
}

// Gives each test a battle on stage 3 with the hero out of the way, so packs stay where the turn
// puts them unless a test moves rec.heroPos.
struct SpawnerTest : BattleTest {
  void SetUp() override {
    BattleTest::SetUp();
    MakeBattle();
    game->idStageLoad = 3;
    rec.heroPos = game->GetPositionSpawn(9);  // far from points 1..6
  }
  // The cast holds because the monsters of this battle are FakeMonster objects; at() throws on a
  // bad index instead of reading past the list.
  FakeMonster* M(size_t i) const { return static_cast<FakeMonster*>(spawner->monsters.at(i).get()); }
  glm::vec3 P(size_t i) const { return M(i)->transform()->position(); }
};

// The offsets are 0, +1 and -1 along x. The monsters at point 4 take offsets 0, 1, 2 and then 3
// mod 3 = 0, and the one at point 2 does not advance that count.
TEST_F(SpawnerTest, MonstersSharingAPointStandInFormationAndWrapToOffsetZero) {
  // Three offsets; point 2 in between keeps its own count.
  StageTurn turn = Turn({{1, 4}, {1, 4}, {2, 2}, {1, 4}, {1, 4}});
  spawner->SpawnMonster(turn, 2);
  ASSERT_EQ(spawner->monsters.size(), 5u);
  glm::vec3 p4 = game->GetPositionSpawn(3), p2 = game->GetPositionSpawn(1);
  EXPECT_EQ(P(0), p4);
  EXPECT_EQ(P(1), p4 + glm::vec3(1, 0, 0));
  EXPECT_EQ(P(2), p2);
  EXPECT_EQ(P(3), p4 + glm::vec3(-1, 0, 0));
  EXPECT_EQ(P(4), p4) << "past the offsets, offset 0 again";
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(M(i)->battleId, static_cast<int>(i) + 1) << "battle ids count the starts";
    // Stats for stage 3, turn 2: (100 + 50 x 2) x (0.15 x 2 + 1).
    EXPECT_FLOAT_EQ(M(i)->_data.hp, 260.f);
    EXPECT_EQ(M(i)->battle.flow, game) << "the monster is started with its battle";
  }
  EXPECT_EQ(game->battleMonsterId, 5);
}

// The turn uses points 2, 5 and 9, which leaves 1, 3, 4, 6, 7 and 8 as targets for the three
// monsters at point 5.
TEST_F(SpawnerTest, APackOnTopOfTheHeroMovesAsAWholeToAFreePoint) {
  std::set<int> targets;
  for (int seed = 0; seed < 40; ++seed) {
    // Seeding with the loop counter makes the 40 draws repeatable, so the spread checked at the
    // end does not vary from run to run.
    engine::Random::InitState(seed);
    for (auto& m : spawner->monsters) static_cast<FakeMonster*>(m.get())->Kill();
    rec.heroPos = game->GetPositionSpawn(4) + glm::vec3(0.5f, 0, 0.5f);  // within dvkc of point 5
    StageTurn turn = Turn({{2, 2}, {1, 5}, {1, 5}, {1, 5}, {3, 9}});
    spawner->SpawnMonster(turn, 0);
    // SpawnMonster writes the new point back into the turn it is given, so the turn itself shows
    // where the pack went.
    int moved = turn.monsters[1].posSpawn;
    EXPECT_EQ(turn.monsters[2].posSpawn, moved);
    EXPECT_EQ(turn.monsters[3].posSpawn, moved) << "the whole pack moves";
    EXPECT_TRUE((std::set<int>{1, 3, 4, 6, 7, 8}).count(moved)) << "a point no monster of the turn uses: " << moved;
    EXPECT_EQ(turn.monsters[0].posSpawn, 2);
    EXPECT_EQ(turn.monsters[4].posSpawn, 9);
    targets.insert(moved);
    // The moved pack stands at its new point in formation.
    std::vector<glm::vec3> packAt;
    // The list also holds monsters from earlier rounds, so the pack is picked out by species and
    // by being alive.
    for (size_t i = 0; i < spawner->monsters.size(); ++i)
      if (ToInt(M(i)->_data.enemyData.id) == 1 && M(i)->isLive) packAt.push_back(P(i));
    ASSERT_EQ(packAt.size(), 3u);
    EXPECT_EQ(packAt[0], game->GetPositionSpawn(moved - 1));
    EXPECT_EQ(packAt[1], game->GetPositionSpawn(moved - 1) + glm::vec3(1, 0, 0));
  }
  EXPECT_GT(targets.size(), 3u) << "the free point is drawn";
}

// With no hero position the pack at point 8 still has to move. Point 1 is excluded as its new
// place because the other monster of the turn stands there.
TEST_F(SpawnerTest, BeforeTheHeroExistsItsStartPointIsTheReference) {
  rec.heroPos.reset();
  StageTurn turn = Turn({{1, 8}, {1, 1}});  // point 8 is spawn entry 7, the hero's start
  spawner->SpawnMonster(turn, 0);
  EXPECT_NE(turn.monsters[0].posSpawn, 8);
  EXPECT_NE(turn.monsters[0].posSpawn, 1);
  EXPECT_EQ(turn.monsters[1].posSpawn, 1);
}

// The turn occupies points 1 to 9, so the pack on the hero has nowhere to go. Spawning must then
// go on with the old point rather than fail on an empty choice.
TEST_F(SpawnerTest, WhenEveryPointIsTakenThePackKeepsItsPoint) {
  rec.heroPos = game->GetPositionSpawn(2);  // on point 3
  StageTurn turn = Turn({{1, 1}, {1, 2}, {1, 3}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}});
  ASSERT_NO_THROW(spawner->SpawnMonster(turn, 0));
  EXPECT_EQ(turn.monsters[2].posSpawn, 3);
  EXPECT_EQ(turn.monsters[3].posSpawn, 3);
  EXPECT_EQ(P(3), game->GetPositionSpawn(2) + glm::vec3(1, 0, 0)) << "still spread over the formation";
  EXPECT_EQ(Live().size(), 10u);
}

TEST_F(SpawnerTest, DeadMonstersOfTheSameSpeciesAreReused) {
  StageTurn first = Turn({{1, 1}, {1, 1}, {2, 2}});
  spawner->SpawnMonster(first, 0);
  ASSERT_EQ(spawner->monsters.size(), 3u);
  FakeMonster* a = M(0);
  FakeMonster* b = M(1);
  a->Kill();
  b->Kill();
  // Dying but still showing its death (object active): not free yet.
  M(2)->isLive = false;
  StageTurn second = Turn({{1, 3}, {1, 3}, {2, 4}, {3, 4}});
  spawner->SpawnMonster(second, 1);
  // Three old entries plus two new ones: species 1 takes back its two dead monsters, species 2
  // needs a new one because its old one is still active, and species 3 has none yet.
  ASSERT_EQ(spawner->monsters.size(), 5u) << "one new skeleton, one new ghost knight";
  EXPECT_EQ(a->starts, 2);
  EXPECT_EQ(b->starts, 2);
  EXPECT_TRUE(a->isLive && a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->position(), game->GetPositionSpawn(2));
  EXPECT_EQ(b->transform()->position(), game->GetPositionSpawn(2) + glm::vec3(1, 0, 0));
  EXPECT_EQ(M(2)->starts, 1);
  // New monsters are appended, so index 3 is the new one of species 2 and the earlier indexes
  // still name the same objects.
  EXPECT_EQ(ToInt(M(3)->_data.enemyData.id), 2);
  EXPECT_EQ(spawner->monsterPrefabs.size(), 3u) << "one template per species";
}

// Monsters are spawned in turn order, so the first one stays in the list, the second throws and
// the third is never reached.
TEST_F(SpawnerTest, AMissingTemplateEndsTheRestOfTheTurn) {
  EnemyData ghost;
  ghost.id = static_cast<EnemyID>(55);  // has data but no template
  GameData::staticData().dataEnemies.push_back(ghost);
  StageTurn turn = Turn({{1, 1}, {55, 2}, {2, 3}});
  EXPECT_THROW(spawner->SpawnMonster(turn, 0), std::runtime_error);
  EXPECT_EQ(spawner->monsters.size(), 1u);
  // This check has to come before the one below, because operator[] would itself insert a null
  // entry and hide a miss that was not cached.
  EXPECT_TRUE(spawner->monsterPrefabs.count(static_cast<EnemyID>(55)));
  EXPECT_EQ(spawner->monsterPrefabs[static_cast<EnemyID>(55)], nullptr) << "the miss is cached too";
  // A species without data fails when its stats are built.
  StageTurn noData = Turn({{66, 1}});
  EXPECT_THROW(spawner->SpawnMonster(noData, 0), std::exception);
}

TEST_F(SpawnerTest, NearestLivingMonsterFirstOnATie) {
  // The formation count belongs to the point, not the species: the second and third monsters share
  // point 4 and take offsets 0 and 1, one unit apart.
  StageTurn turn = Turn({{1, 2}, {1, 4}, {2, 4}, {3, 6}});
  spawner->SpawnMonster(turn, 0);
  // Half-way between offsets 0 and 1 of point 4: the first of the two.
  EXPECT_EQ(spawner->FindNearestMonster(game->GetPositionSpawn(3) + glm::vec3(0.5f, 0, 0)), M(1));
  M(1)->Kill();
  M(2)->Kill();
  // With both monsters of point 4 dead, the tie between points 2 and 6 goes to the one earlier in
  // the list.
  EXPECT_EQ(spawner->FindNearestMonster(game->GetPositionSpawn(3)), M(0)) << "points 2 and 6 are equally far";
  M(0)->Kill();
  EXPECT_EQ(spawner->FindNearestMonster(game->GetPositionSpawn(3)), M(3));
}

TEST_F(SpawnerTest, TheSearchThatFindsNobodySpawnsTheNextTurn) {
  GameData::userData.levelCampaginComplete = 2;  // stage 3: three hand-made turns
  game->GameStart();
  auto turn0 = Live();
  ASSERT_FALSE(turn0.empty());
  KillAll();
  // The result is settled before the next turn is spawned, so this search returns null even though
  // it leaves living monsters behind. A caller has to search again to get one.
  EXPECT_EQ(FindTarget(), nullptr) << "nobody alive at the moment of the search";
  EXPECT_EQ(game->turnCount, 1);
  auto turn1 = Live();
  // No frame runs between the search and this count, so the spawn cannot have been put off to a
  // later update.
  ASSERT_EQ(turn1.size(), game->_stage->turns[1]->monsters.size()) << "spawned inside the search";
  EXPECT_NE(FindTarget(), nullptr);
  EXPECT_EQ(game->turnCount, 1) << "a search that finds a monster does not advance";
}

}  // namespace
