// Daily missions: three drawn from the catalogue, counted from bus events, claimed for gold.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/DateTime.h"
#include "engine/io/Random.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"

namespace {

constexpr int kMissionsPerDay = 3;

// The bus events each mission kind counts. There is no kind for UPDATE_HP.
struct MissionBinding {
  EventID event;
  TypeMisson kind;
};
constexpr MissionBinding kBindings[] = {
    {EventID::MONSTER_DEAD, TypeMisson::KILL_ENEMY},
    {EventID::UPGRADE_ATK, TypeMisson::UPGRADE_ATK},
    {EventID::UPGRADE_SPEED, TypeMisson::UPGRADE_SPEED},
    {EventID::UPDATE_CRIT, TypeMisson::UPGRADE_CRIT},
    {EventID::PLAY_GAME, TypeMisson::PLAY_GAME},
    {EventID::WATCH_VIDEO, TypeMisson::WATCH_VIDEO},
    {EventID::PLAY_BOXING, TypeMisson::PLAY_BOXING},
    {EventID::PLAY_KATANA, TypeMisson::PLAY_KATANA},
    {EventID::PLAY_AXE, TypeMisson::PLAY_AXE},
    {EventID::USE_SKILL, TypeMisson::USE_SKILL},
    {EventID::WIN_GAME, TypeMisson::WIN_GAME},
    {EventID::GET_POWERUP_ATK, TypeMisson::GET_POWERUP_ATK},
    {EventID::GET_POWERUP_SPEED, TypeMisson::GET_POWERUP_SPEED},
    {EventID::GET_POWERUP_CRIT, TypeMisson::GET_POWERUP_CRIT},
    {EventID::GET_POWERUP_DASH, TypeMisson::GET_POWERUP_DASH},
    {EventID::GET_POWERUP_HPMAX, TypeMisson::GET_POWERUP_HPMAX},
    {EventID::GET_POWERUP_HP, TypeMisson::GET_POWERUP_HP},
};

struct NoticeHandler {
  engine::Ref<engine::Component> owner;
  std::function<void(bool)> fn;
};
NoticeHandler& Notice() {
  static NoticeHandler h;
  return h;
}

bool InCatalogue(int id) {
  return id >= 0 && static_cast<size_t>(id) < GameData::staticData().dataMissions.size();
}

}  // namespace

bool GameData::IsMissionKindDrawable(TypeMisson kind) {
  // Nothing in the game uses a skill yet, so a USE_SKILL mission could never finish.
  return kind != TypeMisson::USE_SKILL;
}

void GameData::GenerateMision() {
  const auto& catalogue = staticData().dataMissions;
  const int n = static_cast<int>(catalogue.size());
  int drawable = 0;
  for (const MissionData& m : catalogue)
    if (IsMissionKindDrawable(m.typeMission)) ++drawable;
  // A catalogue with fewer eligible missions than a day's set gives what it has, rather
  // than drawing forever.
  const int want = std::min(kMissionsPerDay, drawable);
  std::vector<int> drawn;
  while (static_cast<int>(drawn.size()) < want) {
    const int v = engine::Random::Range(0, n);
    if (!IsMissionKindDrawable(catalogue[static_cast<size_t>(v)].typeMission)) continue;
    if (std::find(drawn.begin(), drawn.end(), v) != drawn.end()) continue;
    drawn.push_back(v);
  }
  userData.listDataMissProcess.clear();
  for (int v : drawn) userData.listDataMissProcess.push_back({v, 0, false});
  userData.timeCreateMisson = engine::DateTime::Now();
}

void GameData::CheckResetMission() {
  const auto& list = userData.listDataMissProcess;
  // The whole calendar date counts: a set drawn on the 5th is stale on the 5th of the next
  // month. A mission the catalogue does not hold (an older or foreign save) also means a
  // new set.
  bool keep = !list.empty() && userData.timeCreateMisson &&
              userData.timeCreateMisson->SameDate(engine::DateTime::Now());
  for (const DataMissionProcess& m : list)
    if (!InCatalogue(m.idTypeMission)) keep = false;
  if (keep)
    CheckStatusMission();
  else
    GenerateMision();
}

void GameData::UpdateMission(int idTypeMission) {
  for (DataMissionProcess& m : userData.listDataMissProcess) {
    if (m.idTypeMission != idTypeMission) continue;
    ++m.quantityProcess;
    CheckStatusMission();
  }
  SaveDataUser();
}

bool GameData::IsMissionClaimable(const DataMissionProcess& m) {
  return !m.isReceive && InCatalogue(m.idTypeMission) &&
         m.quantityProcess >= GetMissionDataStatic(m.idTypeMission).quantityRequest;
}

void GameData::CheckStatusMission() {
  bool flag = false;
  for (const DataMissionProcess& m : userData.listDataMissProcess)
    if (IsMissionClaimable(m)) flag = true;
  NoticeHandler& h = Notice();
  if (h.fn && h.owner) h.fn(flag);
}

const MissionData& GameData::GetMissionDataStatic(int id) { return staticData().GetMission(id); }

bool GameData::ClaimMission(int index) {
  auto& list = userData.listDataMissProcess;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  DataMissionProcess& m = list[static_cast<size_t>(index)];
  if (!IsMissionClaimable(m)) return false;
  m.isReceive = true;
  // Credit before saving so that storage never holds a claim without its gold.
  userData.SetGoldChange(GetGoldRewardMission());
  SaveDataUser();
  CheckStatusMission();
  return true;
}

void GameData::SetMissionNoticeHandler(engine::Component* owner, std::function<void(bool)> handler) {
  Notice().owner = owner;
  Notice().fn = owner ? std::move(handler) : nullptr;
}

void GameData::RegisterMissionListeners() {
  EventDispatcher* bus = EventDispatcher::Instance();
  // Once per bus: a second call for the same scene's bus would count every event twice.
  if (missionBus_.get() == bus) return;
  missionBus_ = bus;
  for (const MissionBinding& b : kBindings) {
    const int kind = static_cast<int>(b.kind);
    bus->RegisterListener(b.event, EventListener(this, std::string("UpdateMission:") + ToString(b.kind),
                                                 [kind](engine::Component*, const void*) { UpdateMission(kind); }));
  }
}
