#pragma once
// One fault found in designer data: which file, which field, and why it is wrong.
#include <string>

struct DataProblem {
  std::string file;   // resource path or file of the asset ("ScritpableObject/Missions/Mission3")
  std::string field;  // member path inside it ("skillRangeEnemy[2]"); empty for the whole file
  std::string why;

  std::string ToString() const {
    std::string s = file;
    if (!field.empty()) s += ": " + field;
    return s + ": " + why;
  }
};
