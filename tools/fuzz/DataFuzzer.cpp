// libFuzzer target: one designer asset as the loaders read it. The first byte picks the
// reader (the catalogue records, the stage, the enemy groups, the stage templates); the rest
// is the asset's JSON text. Problems are the expected outcome; a crash, a sanitizer report or
// an exception other than the loaders' own is a bug.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/battle/StageData.h"
#include "game/battle/StageEnemyGroup.h"
#include "game/battle/StageRandomConfig.h"
#include "game/core/StaticDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  engine::Json j;
  try {
    j = engine::Json::parse(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const engine::Json::exception&) {
    return 0;
  }
  std::vector<DataProblem> problems;
  const std::string file = "fuzz";
  try {
    switch (data[0] % 13) {
      case 0: (void)staticdata::ReadHero(j, file, problems); break;
      case 1: (void)staticdata::ReadEnemy(j, file, problems); break;
      case 2: (void)staticdata::ReadWeapon(j, file, problems); break;
      case 3: (void)staticdata::ReadReward(j, file, problems); break;
      case 4: (void)staticdata::ReadPowerUp(j, file, problems); break;
      case 5: (void)staticdata::ReadMission(j, file, problems); break;
      case 6: (void)staticdata::ReadSkin(j, file, problems); break;
      case 7: (void)staticdata::ReadHammer(j, file, problems); break;
      case 8: (void)staticdata::ReadSword(j, file, problems); break;
      case 9: (void)staticdata::ReadGlove(j, file, problems); break;
      case 10: (void)StageData::FromJson(j, file); break;
      case 11: (void)StageEnemyGroup::FromJson(j, file); break;
      case 12: (void)StageRandomConfig::FromJson(j, file); break;
    }
  } catch (const std::runtime_error&) {
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}
