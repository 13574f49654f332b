#pragma once
// Reads catalogue assets from their JSON form. Members are named as the record fields;
// enumerations are written by member name ("TURTLE") or number; vectors are [x, y, z];
// members starting with "_" are designer comments. A member that is missing keeps the code
// default; a member of the wrong type, an unknown enumeration value or an unknown member is
// a problem (file + field), and the field keeps its default.
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "game/core/DataProblem.h"
#include "game/core/EnemyData.h"
#include "game/core/HeroData.h"
#include "game/core/MissionData.h"
#include "game/core/PowerUpData.h"
#include "game/core/RewardData.h"
#include "game/core/ShopData.h"
#include "game/core/WeaponData.h"

namespace staticdata {

HeroData ReadHero(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
EnemyData ReadEnemy(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
WeaponData ReadWeapon(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
RewardData ReadReward(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
PowerUpData ReadPowerUp(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
MissionData ReadMission(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
SkinShopData ReadSkin(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
HammerShopData ReadHammer(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
SwordShopData ReadSword(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);
GloveShopData ReadGlove(const engine::Json& j, const std::string& file, std::vector<DataProblem>& problems);

// One asset of a folder as read, with the file it came from (for reports).
template <class T>
struct ReadAsset {
  std::string file;
  T record;
};

// Every asset of a folder read with `read`, in file-name order. A folder entry that is not
// valid JSON is a problem and is left out.
template <class T>
std::vector<ReadAsset<T>> ReadFolder(const std::string& folder,
                                     T (*read)(const engine::Json&, const std::string&, std::vector<DataProblem>&),
                                     std::vector<DataProblem>& problems);

}  // namespace staticdata
