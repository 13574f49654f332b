#pragma once
// The n-th record the child saves: every field depends on n, so a torn write shows.
#include "game/core/UserData.h"

inline UserData RecordNumber(int n) {
  UserData u;
  u.gold = n * 10.5;
  u.levelAtkDamage = 1 + n % 50;
  u.levelHp = 1 + n % 37;
  u.levelCampaginComplete = n;
  u.listIdSkins = {0, n % 9};
  u.dicDoingVideoSkin = {{n % 9, n % 4}, {7, n}};
  u.listDataMissProcess = {{n % 17, n, false}, {(n + 1) % 17, 2 * n, true}, {(n + 2) % 17, 3, false}};
  u.isFistOpenApp = false;
  return u;
}
