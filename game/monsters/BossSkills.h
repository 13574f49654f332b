#pragma once
#include <string>

// The three skills of a boss run 0, 1, 2, 0, ...
inline int NextBossSkill(int skillIndex) { return skillIndex + 1 > 2 ? 0 : skillIndex + 1; }
inline bool IsAttackState(const std::string& s) { return s.find("attack") != std::string::npos; }
