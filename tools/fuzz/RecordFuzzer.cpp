// libFuzzer target: the text stored under "data_user_key", as the game reads it at start. The
// strict reader either throws std::runtime_error or gives a record whose every value is in
// range; the lenient one keeps what reads; both must write back a record the strict reader
// takes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/UserData.h"

namespace {
void CheckInRange(const UserData& u) {
  bool ok = u.levelCrit >= 1 && u.levelAtkDamage >= 1 && u.levelAtkSpeed >= 1 && u.levelHp >= 1 &&
            u.levelCrit <= UserData::kMaxLevel && u.levelCampaginComplete >= 0 &&
            u.levelCampaginComplete <= UserData::kMaxLevel && u.gold >= 0 && u.idSkinHeroCurrent >= 0 &&
            u.idSkinHeroCurrent < 9;
  if (!ok) std::abort();
}
void RoundTrip(const UserData& u) {
  const std::string text = u.ToJsonText();
  UserData back = UserData::FromJsonText(text);  // must not throw
  if (back.ToJsonText() != text) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    UserData u = UserData::FromJsonText(text);
    CheckInRange(u);
    RoundTrip(u);
  } catch (const std::runtime_error&) {
  }
  try {
    std::vector<std::string> problems;
    UserData u = UserData::FromJsonKeepingWhatReads(UserData::ParseText(text), problems);
    CheckInRange(u);
    RoundTrip(u);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
