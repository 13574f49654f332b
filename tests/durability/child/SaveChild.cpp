// Saves record 1, 2, 3, ... into the settings store in <dir> until killed; prints each number
// after its save returned.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SaveRecord.h"
#include "engine/io/SettingsStore.h"
#include "game/core/GameData.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (!engine::SettingsStore::Main().Open(std::string(argv[1]) + "/settings.db")) return 1;
  for (int n = std::atoi(argv[2]);; ++n) {
    GameData::userData = RecordNumber(n);
    if (!GameData::SaveDataUser()) return 1;
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}
