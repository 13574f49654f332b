/*
 * Exercises the daily missions: drawing a set, counting events towards it, paying a finished
 * mission, and keeping or replacing the set when the date or the catalogue has changed. Tests put
 * rows of kind, progress and received flag into the player record, call GameData, and read back
 * the list, the stored JSON and the notices. The last two tests go through the event bus instead,
 * where a posted event reaches the set by way of the mission listeners.
 */
#include <chrono>
#include <set>

#include "EconomyFixture.h"
#include "engine/io/DateTime.h"
#include "engine/io/Random.h"
#include "engine/scene/GameObject.h"

using engine::DateTime;

namespace {

// Adds a recording notice handler to the economy fixture, so notices.back() is the latest state
// GameData reported.
struct MissionsTest : EconomyTest {
  std::vector<bool> notices;
  engine::GameObject* home = nullptr;

  void SetUp() override {
    // The base SetUp must run first: it clears the notice handler and would otherwise drop the one
    // set below.
    EconomyTest::SetUp();
    home = engine::GameObject::Create("Home");
    GameData::SetMissionNoticeHandler(home->AddComponent<engine::Component>(),
                                      [this](bool on) { notices.push_back(on); });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it has to be cleared before the fixture is
    // destroyed.
    GameData::SetMissionNoticeHandler(nullptr, nullptr);
    EconomyTest::TearDown();
  }
  // Stamps the set with the current time, so a later CheckResetMission has no reason of date to
  // replace it.
  static void SetMissions(std::vector<DataMissionProcess> list) {
    GameData::userData.listDataMissProcess = std::move(list);
    GameData::userData.timeCreateMisson = DateTime::Now();
  }
  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& m : GameData::userData.listDataMissProcess) ids.push_back(m.idTypeMission);
    return ids;
  }
};

// The same local time of day and day of the month, at least `months` calendar months
// earlier (further back when that month lacks the day, as on the 31st).
DateTime MonthsEarlier(const DateTime& now, int months) {
  using namespace std::chrono;
  // The offset is added before rounding down to get the local day: 23:30 UTC at +120 minutes is
  // already 01:30 on the next day.
  const auto localDay = floor<days>(now.utc + minutes(now.offsetMinutes));
  const year_month_day today{localDay};
  // Subtracting months keeps the day number and can name a day that does not exist. One month
  // before 31 March is 31 February, so the loop steps on to 31 January.
  year_month_day then = today - std::chrono::months(months);
  while (!then.ok()) then = then - std::chrono::months(1);
  DateTime d = now;
  // Only whole days are subtracted, so the time of day stays; from 31 March to 31 January that is
  // 59 days in a common year.
  d.utc -= sys_days(today) - sys_days(then);
  return d;
}

}  // namespace

TEST_F(MissionsTest, DrawsThreeDistinctDrawableKindsAndDoesNotSave) {
  std::set<int> seen;
  for (int seed = 1; seed <= 200; ++seed) {
    // A fixed seed makes each draw repeatable, and the failure message names the seed.
    engine::Random::InitState(seed);
    GameData::GenerateMision();
    const auto ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    // A set drops duplicates, so three elements mean three different kinds.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u) << "seed " << seed;
    for (const auto& m : GameData::userData.listDataMissProcess) {
      EXPECT_EQ(m.quantityProcess, 0);
      EXPECT_FALSE(m.isReceive);
      EXPECT_NE(m.idTypeMission, static_cast<int>(TypeMisson::USE_SKILL));  // nothing advances it
      seen.insert(m.idTypeMission);
    }
  }
  EXPECT_EQ(seen.size(), 16u);  // every other kind turns up
  ASSERT_TRUE(GameData::userData.timeCreateMisson);
  // Stored() returns a null value while the key is empty, which shows that none of the 200 draws
  // saved.
  EXPECT_TRUE(Stored().is_null());  // the draw reaches storage with the next save
}

TEST_F(MissionsTest, SmallCataloguesGiveWhatTheyHave) {
  auto& catalogue = GameData::staticData().dataMissions;
  catalogue.resize(2);
  GameData::GenerateMision();
  EXPECT_EQ(Ids().size(), 2u);
  // USE_SKILL alone cannot be drawn: no mission rather than a draw that never ends.
  catalogue = {catalogue[0], catalogue[0], catalogue[0], catalogue[0], catalogue[0], catalogue[0], catalogue[0],
               catalogue[0], catalogue[0], catalogue[0]};
  catalogue[9].typeMission = TypeMisson::USE_SKILL;
  // Leaves a catalogue of one row, the one just changed to USE_SKILL.
  catalogue.erase(catalogue.begin(), catalogue.begin() + 9);
  GameData::GenerateMision();
  EXPECT_TRUE(Ids().empty());
  catalogue.clear();
  GameData::GenerateMision();
  EXPECT_TRUE(Ids().empty());
}

TEST_F(MissionsTest, OnlyActiveKindsCountButEveryEventSaves) {
  SetMissions({{0, 0, false}, {4, 0, false}, {6, 0, false}});
  // The argument is a mission kind, not a row. Kind 1 has no row here, yet the call still writes
  // the record; kind 4 below moves row 1.
  GameData::UpdateMission(1);  // not active
  EXPECT_EQ(GameData::userData.listDataMissProcess[0].quantityProcess, 0);
  ASSERT_FALSE(Stored().is_null());
  EXPECT_EQ(Stored()["listDataMissProcess"].size(), 3u);
  GameData::UpdateMission(4);
  EXPECT_EQ(GameData::userData.listDataMissProcess[1].quantityProcess, 1);
  EXPECT_EQ(Stored()["listDataMissProcess"][1]["quantityProcess"], 1);
}

TEST_F(MissionsTest, FinishedMissionIsClaimedOnceForItsGold) {
  GameData::userData.levelCampaginComplete = 1;  // reward 750
  // Each mission asks for 5, so row 0 starts one event short and three events take it to 7.
  SetMissions({{0, 4, false}, {4, 0, false}, {6, 0, false}});
  GameData::UpdateMission(0);
  GameData::UpdateMission(0);
  GameData::UpdateMission(0);  // 7 of 5: still counting, finished
  EXPECT_EQ(GameData::userData.listDataMissProcess[0].quantityProcess, 7);
  EXPECT_TRUE(GameData::IsMissionClaimable(GameData::userData.listDataMissProcess[0]));
  ASSERT_FALSE(notices.empty());
  EXPECT_TRUE(notices.back());

  // ClaimMission takes a row index, unlike UpdateMission; three rows make 3 the first index past
  // the end.
  EXPECT_FALSE(GameData::ClaimMission(1));  // 0 of 5
  EXPECT_FALSE(GameData::ClaimMission(3));  // no such row
  EXPECT_EQ(GameData::userData.gold, 0);

  posted.clear();
  EXPECT_TRUE(GameData::ClaimMission(0));
  EXPECT_TRUE(GameData::userData.listDataMissProcess[0].isReceive);
  EXPECT_EQ(GameData::userData.gold, 750);
  EXPECT_EQ(posted, (std::vector<EventID>{EventID::UPDATEGOLD}));
  // The claim and its gold are stored together.
  EXPECT_EQ(Stored()["listDataMissProcess"][0]["isReceive"], true);
  EXPECT_EQ(Stored()["gold"], 750);
  // With row 0 received and the others at 0 of 5, nothing is left to claim and the notice goes
  // off.
  EXPECT_FALSE(notices.back());

  EXPECT_FALSE(GameData::ClaimMission(0));
  EXPECT_EQ(GameData::userData.gold, 750);
}

TEST_F(MissionsTest, RefreshReplacesEvenAFinishedUnclaimedSet) {
  SetMissions({{0, 9, false}, {4, 9, false}, {6, 9, false}});
  GameData::GenerateMision();
  // The progress is checked rather than the kinds, since a new draw may pick the same kinds again.
  for (const auto& m : GameData::userData.listDataMissProcess) EXPECT_EQ(m.quantityProcess, 0);
}

// The cases from earlier months share today's day number, so a comparison of the day alone would
// wrongly keep their sets.
TEST_F(MissionsTest, DailyResetComparesTheWholeDate) {
  const DateTime now = DateTime::Now();
  struct Case {
    const char* name;
    DateTime created;
    bool kept;
  } cases[] = {
      {"same day", now, true},
      {"yesterday", now.AddSeconds(-86400), false},
      {"same day of an earlier month", MonthsEarlier(now, 1), false},
      {"same day of the month, three months back", MonthsEarlier(now, 3), false},
      {"same day a year ago", MonthsEarlier(now, 12), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    // Every row has progress, so zeros reveal a new draw. Row 1 is finished at 5 of 5 and
    // unclaimed, which is why a kept set reports one true notice.
    GameData::userData.listDataMissProcess = {{0, 2, false}, {4, 5, false}, {6, 1, true}};
    GameData::userData.timeCreateMisson = c.created;
    GameData::CheckResetMission();
    const auto& list = GameData::userData.listDataMissProcess;
    ASSERT_FALSE(list.empty());
    if (c.kept) {
      EXPECT_EQ(list[0].quantityProcess, 2);
      EXPECT_EQ(notices, std::vector<bool>{true});  // the status check runs on a kept set
    } else {
      for (const auto& m : list) EXPECT_EQ(m.quantityProcess, 0);
      EXPECT_TRUE(GameData::userData.timeCreateMisson->SameDate(DateTime::Now()));
    }
  }
}

TEST_F(MissionsTest, AMissionOutsideTheCatalogueMeansANewSet) {
  // Kinds 0 to 9 remain, so id 12 below has no catalogue row. The set is dated today, so the date
  // cannot be what replaces it.
  GameData::staticData().dataMissions.resize(10);
  SetMissions({{0, 2, false}, {12, 50, false}, {4, 0, false}});  // 12: from a larger catalogue
  EXPECT_NO_THROW(GameData::CheckStatusMission());
  GameData::CheckResetMission();
  for (int id : Ids()) EXPECT_LT(id, 10);
  EXPECT_EQ(Ids().size(), 3u);
  SetMissions({});
  GameData::CheckResetMission();  // an empty list is never kept
  EXPECT_EQ(Ids().size(), 3u);
}

// The listeners, on the bus of the scene.
TEST_F(MissionsTest, SeventeenListenersOncePerBusCountEachEventOnce) {
  auto* hub = engine::GameObject::Create("GameData")->AddComponent<GameData>();
  EventDispatcher* bus = EventDispatcher::Instance();
  const int last = static_cast<int>(EventID::UPDATE_HP);
  std::vector<int> before;
  // The fixture already listens to five of these events, so the test compares counts before and
  // after. Ids start at 1, hence the e - 1 index later.
  for (int e = 1; e <= last; ++e) before.push_back(bus->ListenersOf(static_cast<EventID>(e)));
  hub->RegisterMissionListeners();
  // The second call must add nothing, or the differences below would be 2.
  hub->RegisterMissionListeners();
  for (int e = 1; e <= last; ++e) {
    const int added = bus->ListenersOf(static_cast<EventID>(e)) - before[static_cast<size_t>(e - 1)];
    // One per mission kind; UPDATEGOLD and UPDATE_HP count for no mission.
    const bool counted = e != static_cast<int>(EventID::UPDATEGOLD) && e != last;
    EXPECT_EQ(added, counted ? 1 : 0) << ToString(static_cast<EventID>(e));
  }

  // MONSTER_DEAD counts for kind 0 and is posted twice; the other two events are posted once each,
  // for kinds 10 and 5. Doubled listeners would double these totals.
  SetMissions({{0, 0, false}, {10, 0, false}, {5, 0, false}});
  bus->PostEvent(EventID::MONSTER_DEAD, bus);
  bus->PostEvent(EventID::WIN_GAME, bus);
  bus->PostEvent(EventID::WATCH_VIDEO, bus);
  bus->PostEvent(EventID::MONSTER_DEAD, bus);
  EXPECT_EQ(GameData::userData.listDataMissProcess[0].quantityProcess, 2);
  EXPECT_EQ(GameData::userData.listDataMissProcess[1].quantityProcess, 1);
  EXPECT_EQ(GameData::userData.listDataMissProcess[2].quantityProcess, 1);
}

TEST_F(MissionsTest, ANewSceneGetsItsOwnListenersOnce) {
  auto& eng = engine::Engine::Instance();
  // The scene's own setup creates nothing, so it cannot be the source of the listeners found after
  // a load.
  eng.RegisterScene("Empty", [] {});
  auto* hub = engine::GameObject::Create("GameData")->AddComponent<GameData>();
  (void)hub;
  for (int load = 0; load < 2; ++load) {
    eng.LoadScene("Empty");
    eng.Tick(0.02f);
    // Fetched again after each load and tick, because the listeners are expected on the new
    // scene's bus.
    EventDispatcher* bus = EventDispatcher::Instance();
    // The fixture records neither of these two events, so the count is that of the mission
    // listener alone.
    EXPECT_EQ(bus->ListenersOf(EventID::MONSTER_DEAD), 1) << "load " << load;
    EXPECT_EQ(bus->ListenersOf(EventID::GET_POWERUP_HP), 1) << "load " << load;
    // A new set on each pass starts the progress at 0, so the expected count is 1 both times.
    SetMissions({{0, 0, false}, {4, 0, false}, {6, 0, false}});
    bus->PostEvent(EventID::MONSTER_DEAD, bus);
    EXPECT_EQ(GameData::userData.listDataMissProcess[0].quantityProcess, 1);
  }
}
