/*
 * Keeps one shared set of links, built on first use and reset by Restore.
 */
#include "game/hero/HeroBattleLinks.h"

namespace {
HeroBattleLinks& Current() {
  static HeroBattleLinks links = HeroBattleLinks::Game();
  return links;
}
}  // namespace

HeroBattleLinks& HeroBattleLinks::Get() { return Current(); }
void HeroBattleLinks::Restore() { Current() = Game(); }
