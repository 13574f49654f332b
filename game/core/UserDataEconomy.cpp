/*
 * Changes levels and gold in the record in memory, then posts UPDATEGOLD last, so a listener
 * reading the record finds both already updated. Amounts apply as given: the caller must check the
 * balance and kMaxLevel first.
 */
#include "game/core/EventDispatcher.h"
#include "game/core/UserData.h"

namespace {
// The record is not a scene object; the bus itself stands in as the sender.
void PostGoldChanged() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->PostEvent(EventID::UPDATEGOLD, bus);
}
}  // namespace

// goldSpend covers the whole move: with levelBonus 3 it is still subtracted once.
void UserData::UplevelAtk(int levelBonus, double goldSpend) {
  levelAtkDamage += levelBonus;
  gold -= goldSpend;
  PostGoldChanged();
}

void UserData::UplevelAtkSpeed(int levelBonus, double goldSpend) {
  levelAtkSpeed += levelBonus;
  gold -= goldSpend;
  PostGoldChanged();
}

void UserData::UplevelCrit(int levelBonus, double goldSpend) {
  levelCrit += levelBonus;
  gold -= goldSpend;
  PostGoldChanged();
}

void UserData::UplevelHp(int levelBonus, double goldSpend) {
  levelHp += levelBonus;
  gold -= goldSpend;
  PostGoldChanged();
}

void UserData::SetGoldChange(double goldChange) {
  gold += goldChange;
  PostGoldChanged();
}
