/*
 * Runs the data validator over the shipped data, then over copies that each carry one deliberate
 * fault, and checks that the fault is reported in the right place. A table pairs an edit with the
 * report it must cause, and one parameterised test body runs every row. The helper functions do
 * not edit anything when the table is built: they return callables, which the test invokes on its
 * own fixture once the untouched copy has validated. Adding a row is enough to cover another
 * fault.
 */
#include <functional>

#include "DataFixture.h"
#include "game/core/DataValidator.h"

using engine::Json;

namespace {

// File and field must match exactly, while the reason needs only to contain the given text. A row
// can therefore quote just the telling part, such as "at least 0.3", and survive a rewording of
// the rest. One matching problem is enough, whatever else is in the list.
bool Has(const std::vector<DataProblem>& ps, const std::string& file, const std::string& field,
         const std::string& why) {
  for (const auto& p : ps)
    if (p.file == file && p.field == field && p.why.find(why) != std::string::npos) return true;
  return false;
}

}  // namespace

// The data set that ships is the one CI checks.
TEST(ShippedData, PassesTheValidator) {
  // This is a plain TEST without the copying fixture, so it has to point the resource roots at the
  // source tree's data itself before validating.
  engine::Resources::SetRoots({TS_SOURCE_DIR "/data"});
  auto problems = DataValidator::ValidateStaticData();
  EXPECT_TRUE(problems.empty()) << DataValidator::Describe(problems);
}

// One row of the table: how to damage the data and what the validator must then say. Edits take
// paths relative to the catalogue folder, but reports carry the folder too, so an edit of
// "Equipments/Katana.json" is expected back as "ScritpableObject/Equipments/Katana.json".
struct BrokenCase {
  const char* name;
  // Takes the fixture by const reference, so an edit may change files on disk through it but not
  // the fixture object.
  std::function<void(const CatalogueCopy&)> breakIt;
  const char* file;   // as reported
  const char* field;  // as reported
  const char* why;    // part of the reason
};

// CatalogueCopy already supplies the test fixture, so only the parameter interface is added here;
// TestWithParam would bring in a second ::testing::Test base.
struct ValidatorFixtures : CatalogueCopy, ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ValidatorFixtures, CatchesTheFaultWithItsFileAndField) {
  // Without this baseline a row could pass on a fault that was there before its edit. ASSERT ends
  // the test here, so the edit is not tried on data that already fails.
  ASSERT_TRUE(DataValidator::ValidateStaticData().empty()) << "the unbroken copy must pass";
  const BrokenCase& c = GetParam();
  c.breakIt(*this);
  // The validator has to read the files afresh on this second call; a result kept from the
  // baseline would hide the edit.
  auto problems = DataValidator::ValidateStaticData();
  // Further problems do not fail the row, since one edit can upset several rules. On failure the
  // whole list is printed, which shows whether the file, the field or the wording differed.
  EXPECT_TRUE(Has(problems, c.file, c.field, c.why))
      << "expected " << c.file << ": " << c.field << ": ..." << c.why << "\ngot:\n"
      << DataValidator::Describe(problems);
}

namespace {
// Edits one member of one asset.
std::function<void(const CatalogueCopy&)> Set(std::string rel, std::string pointer, Json value) {
  // Captures by value because the callable is stored in the table and runs long after the
  // arguments of this call are gone.
  return [=](const CatalogueCopy& f) {
    Json j = f.Read(rel);
    // The pointer uses JSON Pointer syntax, so "/modifiers/0/type" reaches the type of the first
    // modifier. On a mutable document this lookup creates a missing member instead of failing, so
    // a misspelt pointer adds a new member and leaves the intended one untouched.
    j[Json::json_pointer(pointer)] = value;
    f.Write(rel, j);
  };
}
std::function<void(const CatalogueCopy&)> Rename(std::string rel, std::string from, std::string to) {
  return [=](const CatalogueCopy& f) {
    Json j = f.Read(rel);
    // The value is copied to the new key before the old one is erased, or it would be lost. The
    // two names must differ, otherwise the erase removes the member altogether.
    j[to] = j[from];
    j.erase(from);
    f.Write(rel, j);
  };
}
// With the asset gone there is no file left to blame, so rows using this expect the folder as the
// reported file: removing Hammer.json is reported against "ScritpableObject/Equipments" as no
// asset for AXE (2).
std::function<void(const CatalogueCopy&)> Delete(std::string rel) {
  return [=](const CatalogueCopy& f) { f.Remove(rel); };
}

// Reported fields use dots and brackets where the edits use slashes: "/atkHoldEnemy/0" comes back
// as "atkHoldEnemy[0]". The reported member can also differ from the edited one: MonsterNeverDies
// raises khp, but the report names baseStats.maxHp. Relabelling an asset leaves its old id
// unclaimed, so giving Skin3 the id SKIN_4 is expected as no asset for SKIN_3 (3).
const BrokenCase kCases[] = {
    {"MissionKindMissing", Delete("Missions/Mission05_WATCH_VIDEO.json"), "ScritpableObject/Missions",
     "typeMission", "no asset for WATCH_VIDEO (5)"},
    {"MissionKindTwice", Set("Missions/Mission06_PLAY_BOXING.json", "/typeMission", "PLAY_GAME"),
     "ScritpableObject/Missions", "typeMission", "several assets for PLAY_GAME (4)"},
    {"MissionRequestZero", Set("Missions/Mission00_KILL_ENEMY.json", "/quantityRequest", 0),
     "ScritpableObject/Missions/Mission00_KILL_ENEMY.json", "quantityRequest", "at least 1"},
    {"MissionRequestAsText", Set("Missions/Mission01_UPGRADE_ATK.json", "/quantityRequest", "2"),
     "ScritpableObject/Missions/Mission01_UPGRADE_ATK.json", "quantityRequest", "must be a number"},
    {"OneHeroOnly", Delete("Units/Heroes/Hero1.json"), "ScritpableObject/Units/Heroes", "", "at least two"},
    {"HeroAttackSpeedZero", Set("Units/Heroes/Hero0.json", "/baseAtkSpeed", 0),
     "ScritpableObject/Units/Heroes/Hero0.json", "baseAtkSpeed", "attack speed must be positive"},
    {"HeroAttackSpeedFallsToZero", Set("Units/Heroes/Hero0.json", "/growthAtkSpeed", -5),
     "ScritpableObject/Units/Heroes/Hero0.json", "growthAtkSpeed", "reaches 0"},
    {"HeroNegativeExponent", Set("Units/Heroes/Hero0.json", "/nATK", -1), "ScritpableObject/Units/Heroes/Hero0.json",
     "nATK", "infinite"},
    {"HeroPriceNotWhole", Set("Units/Heroes/Hero0.json", "/costBaseAtk", 100.5),
     "ScritpableObject/Units/Heroes/Hero0.json", "costBaseAtk", "whole number"},
    {"HeroModelMissing", Set("Units/Heroes/Hero1.json", "/model", ""), "ScritpableObject/Units/Heroes/Hero1.json",
     "model", "hero model"},
    {"BossWithTwoSkillRanges", Set("Units/Enemies/Boss101_HungryDemons.json", "/skillRangeEnemy", Json::parse("[[1,0,1],[2,0,2]]")),
     "ScritpableObject/Units/Enemies/Boss101_HungryDemons.json", "skillRangeEnemy", "has 2, needs 3"},
    {"SpeciesWithoutHold", Set("Units/Enemies/Enemy2_Skeleton.json", "/atkHoldEnemy", Json::array()),
     "ScritpableObject/Units/Enemies/Enemy2_Skeleton.json", "atkHoldEnemy", "has 0, needs 1"},
    {"HoldShorterThanTheFade", Set("Units/Enemies/Enemy3_GhostKnight.json", "/atkHoldEnemy/0", 0.2),
     "ScritpableObject/Units/Enemies/Enemy3_GhostKnight.json", "atkHoldEnemy[0]", "at least 0.3"},
    {"SkillRangeNotATriple", Set("Units/Enemies/Enemy5_Bat.json", "/skillRangeEnemy/0", Json::parse("[1, 2]")),
     "ScritpableObject/Units/Enemies/Enemy5_Bat.json", "skillRangeEnemy[0]", "triple"},
    {"EnemyAttackPauseZero", Set("Units/Enemies/Enemy4_OrgeHammer.json", "/baseStats/attackPerSecond", 0),
     "ScritpableObject/Units/Enemies/Enemy4_OrgeHammer.json", "baseStats.attackPerSecond", "positive"},
    {"SpeciesMissing", Delete("Units/Enemies/Enemy8_Warlock.json"), "ScritpableObject/Units/Enemies", "id",
     "no asset for WARLOCK (8)"},
    {"MisspeltMember", Rename("Units/Enemies/Enemy1_Turtle.json", "khp", "khP"),
     "ScritpableObject/Units/Enemies/Enemy1_Turtle.json", "khP", "unknown member"},
    {"UnknownSpecies", Set("Units/Enemies/Enemy6_LittleDragon.json", "/id", "DRAGON"),
     "ScritpableObject/Units/Enemies/Enemy6_LittleDragon.json", "id", "not a member"},
    {"WeaponIdOutsideTheEnum", Set("Equipments/Katana.json", "/id", 7), "ScritpableObject/Equipments/Katana.json",
     "id", "7 is not a value"},
    {"WeaponMissing", Delete("Equipments/Hammer.json"), "ScritpableObject/Equipments", "id", "no asset for AXE (2)"},
    {"UnknownModifier", Set("Equipments/Gloves.json", "/modifiers/0/type", "FAST"),
     "ScritpableObject/Equipments/Gloves.json", "modifiers[0].type", "not a member"},
    {"PowerUpMissing", Delete("PowerUp/PowerUp5_HP.json"), "ScritpableObject/PowerUp", "id", "no asset for HP (5)"},
    {"RewardNotJson", [](const CatalogueCopy& f) { f.WriteText("Reward/Reward.json", "{\"baseReward\": 100,"); },
     "ScritpableObject/Reward/Reward.json", "", "not valid JSON"},
    {"RewardNegativeExponent", Set("Reward/Reward.json", "/kReward", -1), "ScritpableObject/Reward/Reward.json",
     "kReward", "exponent"},
    {"SkinIdOffPosition", Set("Shop/Skin/Skin3.json", "/id", "SKIN_4"), "ScritpableObject/Shop/Skin", "id",
     "no asset for SKIN_3 (3)"},
    {"HammerIdUnknown", Set("Shop/Hammer/Hammer4.json", "/id", "THOR2"), "ScritpableObject/Shop/Hammer/Hammer4.json",
     "id", "not a member"},
    {"GloveMissing", Delete("Shop/Glove/Glove5.json"), "ScritpableObject/Shop/Glove", "id",
     "no asset for DEFAULT (5)"},
    {"SkinMaterialMissing", Set("Shop/Skin/Skin2.json", "/skin", "Heroes/Skins/NoSuchSkin"),
     "ScritpableObject/Shop/Skin/Skin2.json", "skin", "no asset \"Heroes/Skins/NoSuchSkin\""},
    {"ModelOutsideTheData", Set("Shop/Glove/Glove1.json", "/model", "../../etc/passwd"),
     "ScritpableObject/Shop/Glove/Glove1.json", "model", "not a resource path"},
    {"IconMissing", Set("Shop/Skin/Skin5.json", "/iconItem", "ScritpableObject/Shop/Icons/Nothing"),
     "ScritpableObject/Shop/Skin/Skin5.json", "iconItem", "no picture"},
    {"MonsterHitPointsPastFloat", Set("Units/Enemies/Enemy1_Turtle.json", "/baseStats/maxHp", 1e300),
     "ScritpableObject/Units/Enemies/Enemy1_Turtle.json", "baseStats.maxHp", "too large"},
    {"MonsterNeverDies", Set("Units/Enemies/Enemy2_Skeleton.json", "/khp", 1e9),
     "ScritpableObject/Units/Enemies/Enemy2_Skeleton.json", "baseStats.maxHp", "hit points reach"},
    {"SwordWithoutModel", Set("Shop/Sword/Sword2.json", "/model", ""), "ScritpableObject/Shop/Sword/Sword2.json",
     "model", "weapon model"},
};

}  // namespace

// Each row's name becomes the suffix of its test name, so it must be unique and use only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Broken, ValidatorFixtures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
