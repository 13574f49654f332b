#pragma once
// A plain close-combat monster: the whole life of MonsterBase, one strike with damage box 0.
#include "game/monsters/MonsterBase.h"

class MonsterTurtle : public MonsterBase {};
