#pragma once
// A fresh world, settings store and player record, with catalogues set in code so each test
// states the numbers it relies on. Bus posts are recorded in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Engine.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "tests/support/SandboxTest.h"

struct EconomyTest : SandboxTest {
  std::vector<EventID> posted;

  void SetUp() override {
    SandboxTest::SetUp();
    GameData::userData = UserData();
    GameData::SetMissionNoticeHandler(nullptr, nullptr);

    StaticGameData& sd = GameData::staticData();
    HeroData h;
    h.costBaseAtk = h.costBaseAtkSpeed = h.costBaseCritX = h.costBaseHp = 150;
    h.costGrowthAtk = h.costGrowthAtkSpeed = h.costGrowthCritX = h.costGrowthHp = 50;
    h.nATK = h.nATKSpeed = h.nCritX = h.nHp = 2;
    sd.dataHeroes = {h, HeroData()};
    sd.dataRewards = {RewardData()};  // 150, 100, 2, mission x3, gift x20
    sd.dataMissions.clear();
    for (int k = 0; k < kMissionKindCount; ++k) {
      MissionData m;
      m.typeMission = static_cast<TypeMisson>(k);
      m.quantityRequest = 5;
      m.description = "mission " + std::to_string(k);
      sd.dataMissions.push_back(m);
    }
    Record({EventID::UPDATEGOLD, EventID::UPGRADE_ATK, EventID::UPGRADE_SPEED, EventID::UPDATE_CRIT,
            EventID::UPDATE_HP});
  }

  void Record(std::initializer_list<EventID> ids) {
    for (EventID id : ids)
      EventDispatcher::Instance()->RegisterListener(
          id, EventListener(nullptr, std::string("record:") + ToString(id),
                            [this, id](engine::Component*, const void*) { posted.push_back(id); }));
  }
  // The record as it is in storage now.
  engine::Json Stored() const {
    std::string s = engine::SettingsStore::Main().GetString(GameData::DATA_USER_KEY, "");
    return s.empty() ? engine::Json() : engine::Json::parse(s);
  }
  void ClearStore() const { engine::SettingsStore::Main().SetString(GameData::DATA_USER_KEY, ""); }
};
